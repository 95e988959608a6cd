/*
 * Exercises the device against the real SDL_mixer on SDL's dummy driver, so no sound hardware is
 * needed. Results are read both through the sources and through SDL_mixer's global channel state,
 * which works because the fixture opens a fresh device for each test and closes it afterwards. The
 * last test makes opening fail to check the silent path.
 */
#include "platform/mixer/mixer_audio_device.h"

#include <SDL_mixer.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/fake/fake_debug_log.h"
#include "platform/mixer/clip_synth.h"

namespace ludo {
namespace {

// A clip long enough that nothing ends on its own while a test looks at it.
AudioClip LongTone() {
  // Thirty seconds at 8000 Hz; the sign flips every 10 samples, giving a 400 Hz square wave.
  AudioClip clip{8000, std::vector<std::int16_t>(8000 * 30)};
  for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 10) % 2 ? 4000 : -4000;
  return clip;
}

class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable must be set before this, as SDL reads it when audio is initialised.
    device_ = NewMixerAudioDevice(log_);
    ASSERT_FALSE(device_->IsSilent()) << "the dummy driver should open";
    ASSERT_TRUE(device_->RegisterClip("long", LongTone()));
  }
  void TearDown() override { device_.reset(); }

  FakeDebugLog log_;
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(MixerAudioDeviceTest, AppClipsAreRegisteredAndFirstRegistrationWins) {
  for (auto key : SynthesizedClipKeys()) EXPECT_TRUE(device_->HasClip(key)) << key;
  EXPECT_FALSE(device_->RegisterClip("long", AudioClip{8000, {1, 2, 3}}));
  EXPECT_FALSE(device_->RegisterClip("empty", AudioClip{8000, {}}));
  EXPECT_FALSE(device_->HasClip("empty"));
  EXPECT_EQ(log_.lines().size(), 0u);
}

TEST_F(MixerAudioDeviceTest, OneShotsOverlapUpToTheVoicesThenTheOldestGivesWay) {
  auto fx = device_->NewSource(2);
  auto other = device_->NewSource(1);
  fx->PlayOneShot("long");
  fx->PlayOneShot("long");
  // Channel -1 counts the playing channels of the whole mixer, not just those of this source.
  EXPECT_EQ(Mix_Playing(-1), 2);
  fx->PlayOneShot("long");
  // The third sound replaced the oldest, so the count stays at the two voices.
  EXPECT_EQ(Mix_Playing(-1), 2);
  other->PlayOneShot("long");
  EXPECT_EQ(Mix_Playing(-1), 3);
  fx->PlayOneShot("unknown");
  EXPECT_EQ(Mix_Playing(-1), 3);
  fx->Stop();  // silences only its own sounds
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioDeviceTest, DisabledSourcePlaysNothingUntilEnabled) {
  auto fx = device_->NewSource(4);
  fx->PlayOneShot("long");
  fx->SetEnabled(false);
  EXPECT_FALSE(fx->IsPlaying());
  fx->PlayOneShot("long");
  fx->SetClip("long");
  // The clip can be assigned while the source is disabled, but Play() starts nothing.
  fx->Play();
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
  fx->SetEnabled(true);
  EXPECT_FALSE(fx->IsPlaying());  // enabling starts nothing
  fx->PlayOneShot("long");
  EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(MixerAudioDeviceTest, PlayRestartsTheAssignedClipAndVolumeReachesTheChannels) {
  auto music = device_->NewSource(1);
  music->Play();  // no clip assigned
  EXPECT_FALSE(music->IsPlaying());
  music->SetClip(kClipMusic);
  music->SetLoop(true);
  music->SetVolume(0.5f);
  music->Play();
  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 1);
  // The only source holds channel 0; a volume of -1 queries without changing it.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  music->SetVolume(3.0f);
  EXPECT_EQ(music->volume(), 1.0f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  music->SetVolume(0);
  EXPECT_TRUE(music->IsPlaying());  // silent, but still playing
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MixerAudioDeviceTest, ChannelsOfADestroyedSourceAreReused) {
  auto first = device_->NewSource(3);
  first->PlayOneShot("long");
  first.reset();
  EXPECT_EQ(Mix_Playing(-1), 0);
  auto second = device_->NewSource(3);
  // Passing -1 asks for the channel count: three, not six, shows the first run was reused.
  EXPECT_EQ(Mix_AllocateChannels(-1), 3);
}

TEST(MixerAudioDeviceSilent, WithoutADeviceItSaysSoOnceAndPlaysSilently) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  FakeDebugLog log;
  {
    auto device = NewMixerAudioDevice(log);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_TRUE(device->HasClip(kClipWin));
    auto fx = device->NewSource(4);
    fx->SetVolume(0.25f);
    fx->PlayOneShot(kClipWin);
    fx->SetClip(kClipMusic);
    fx->Play();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->volume(), 0.25f);
  }
  // Checked after the scope closes, so a warning from destroying the device would count too.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count(FakeDebugLog::Level::kWarning), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace ludo
