/*
 * Drives sources as a game would and then reads the device's event list, which all sources of one
 * device share. Positions in that list therefore depend on every earlier call, stops included.
 */
#include "platform/fake/fake_audio_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ludo {
namespace {

using ::testing::ElementsAre;

TEST(FakeAudioDevice, RecordsWhatPlaysWithVolumeAndSkipsWhatCannot) {
  FakeAudioDevice device;
  auto fx = device.NewSource(4);
  fx->PlayOneShot(kClipMove);
  fx->PlayOneShot("unknown");
  fx->SetVolume(0);
  fx->PlayOneShot(kClipWin);  // plays, silently
  // Disabling also logs a stop, so the events are move, win, stop, safe: index 1 below is the
  // silent win, and the last is safe.
  fx->SetEnabled(false);
  fx->PlayOneShot(kClipCut);  // a disabled source plays nothing
  EXPECT_FALSE(fx->IsPlaying());
  fx->SetEnabled(true);
  // Clamped to 1, as the last event's volume shows.
  fx->SetVolume(7);
  fx->PlayOneShot(kClipSafe);
  EXPECT_THAT(device.PlayedKeys(), ElementsAre("move", "win", "safe"));
  EXPECT_EQ(device.events()[1].volume, 0.0f);
  EXPECT_EQ(device.events().back().volume, 1.0f);
  EXPECT_TRUE(fx->IsPlaying());
  device.FinishAll();
  EXPECT_FALSE(fx->IsPlaying());
}

TEST(FakeAudioDevice, MusicSourcePlaysItsLoopingClip) {
  FakeAudioDevice device;
  auto fx = device.NewSource(4);
  auto music = device.NewSource(1);
  music->Play();  // no clip yet
  music->SetClip(kClipMusic);
  music->SetLoop(true);
  music->Play();
  // Only the second Play() counts; the first had no clip and left no event.
  ASSERT_EQ(device.events().size(), 1u);
  // Sources are numbered from 1 in the order made, so music, made after fx, is 2.
  EXPECT_EQ(device.events()[0].source, 2);
  EXPECT_TRUE(device.events()[0].loop);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(fx->IsPlaying());
}

TEST(FakeAudioDevice, FirstClipOfAKeyWins) {
  // Starts without the app's clips, otherwise "move" would be taken already.
  FakeAudioDevice device(/*app_clips=*/false);
  EXPECT_FALSE(device.HasClip(kClipMove));
  EXPECT_TRUE(device.RegisterClip("move", AudioClip{8000, {1, 2}}));
  EXPECT_FALSE(device.RegisterClip("move", AudioClip{8000, {3}}));
  EXPECT_FALSE(device.RegisterClip("empty", AudioClip{8000, {}}));
  EXPECT_TRUE(device.HasClip("move"));
  EXPECT_FALSE(device.HasClip("empty"));
}

}  // namespace
}  // namespace ludo
