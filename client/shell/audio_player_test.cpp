/*
 * Checks the player against a fake audio device and in-memory preferences, on a runtime that steps
 * 0.1 s at a time. The tests act through the static operations and then read the one-shots
 * recorded by the device and the keys left in the preferences. Scene changes and delays happen
 * only when a test steps the runtime.
 */
#include "client/shell/audio_player.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "platform/fake/fake_audio_device.h"
#include "platform/fake/memory_preferences.h"
#include "platform/services.h"

namespace ludo {
namespace {

struct AudioPlayerTest : ::testing::Test {
  FakeAudioDevice device;
  MemoryPreferences prefs;
  // The fakes are declared first because their addresses are installed here, and the installation
  // precedes any player because its constructor asks the services for channels.
  Services previous = Services::Install([this] {
    Services s;
    s.audio = &device;
    s.preferences = &prefs;
    return s;
  }());
  ~AudioPlayerTest() override { Services::Install(previous); }
  testing::TestRuntime rt{0.1};

  AudioPlayer* MakePlayer() { return GameObject::Create("Audio")->AddComponent<AudioPlayer>(); }
  std::vector<AudioEvent> OneShots() const {
    std::vector<AudioEvent> out;
    for (const auto& e : device.events()) {
      if (e.kind == AudioEvent::Kind::kOneShot) out.push_back(e);
    }
    return out;
  }
};

TEST_F(AudioPlayerTest, EffectsSwitchIsStoredAndSilencesTheNextScene) {
  MakePlayer();
  AudioPlayer::PlaySFX("move");
  ASSERT_EQ(OneShots().size(), 1u);
  EXPECT_EQ(OneShots()[0].volume, 1.0f);

  AudioPlayer::SetFx(false);
  EXPECT_EQ(prefs.GetInt("soundEffectOff"), 1);
  AudioPlayer::PlaySFX("win");
  EXPECT_EQ(OneShots().size(), 1u) << "effects off: nothing plays";

  // A new scene's player reads the stored switch.
  rt.runtime().scenes().Register("Next", [](Scene&) {});
  rt.runtime().scenes().LoadScene("Next");
  rt.Step();
  AudioPlayer* next = MakePlayer();
  // SetFx(false) left the key stored, and Initialise of the new player reads its presence as off.
  EXPECT_FALSE(next->effectsOn);
  EXPECT_EQ(next->fxSource->volume(), 0.0f);
  AudioPlayer::SetFx(true);
  EXPECT_FALSE(prefs.HasKey("soundEffectOff"));
  AudioPlayer::PlaySFX("win");
  EXPECT_EQ(OneShots().back().key, "win");
}

TEST_F(AudioPlayerTest, MusicOffIsForgottenWhenAPlayerBecomesActive) {
  MakePlayer();
  AudioPlayer::SetMusic(false);
  EXPECT_TRUE(prefs.HasKey("musicOff"));
  rt.runtime().scenes().Register("Next", [](Scene&) {});
  rt.runtime().scenes().LoadScene("Next");
  rt.Step();
  AudioPlayer* next = MakePlayer();
  // OnEnable deletes the key before Initialise looks for it, the opposite of the effects switch
  // above.
  EXPECT_TRUE(next->musicOn);
  EXPECT_FALSE(prefs.HasKey("musicOff"));
}

TEST_F(AudioPlayerTest, DelayedEffectIsJudgedWhenItStartsAndFirstKeyWins) {
  GameObject* o = GameObject::Create("Audio");
  // Kept inactive while the list is edited, since OnEnable builds the key map from it.
  o->SetActive(false);
  auto* player = o->AddComponent<AudioPlayer>();
  player->audios.insert(player->audios.begin(), {"move", "cut"});  // a second "move" entry, listed first
  o->SetActive(true);
  AudioPlayer::PlaySFX("move", 1.0f);
  AudioPlayer::SetFx(false);
  // Nine steps make 0.9 s, short of the 1.0 s delay; the two steps below bring it to 1.1 s.
  rt.Step(9);
  EXPECT_TRUE(OneShots().empty());
  rt.Step(2);
  ASSERT_EQ(OneShots().size(), 1u);
  EXPECT_EQ(OneShots()[0].key, "cut") << "the first entry of a key wins";
  // The effect passed the switch when it was requested, but SetFx(false) then set the channel's
  // volume to 0.
  EXPECT_EQ(OneShots()[0].volume, 0.0f) << "played after the delay, silently";

  AudioPlayer::PlaySFX("");
  AudioPlayer::PlaySFX("unknown");
  EXPECT_EQ(OneShots().size(), 1u);
}

TEST_F(AudioPlayerTest, NoPlayerInTheSceneMeansNothingHappens) {
  AudioPlayer::PlaySFX("move");
  AudioPlayer::SetFx(false);
  // Without a player no channel is made and no preference is written.
  EXPECT_TRUE(device.events().empty());
  EXPECT_FALSE(prefs.HasKey("soundEffectOff"));
}

}  // namespace
}  // namespace ludo
