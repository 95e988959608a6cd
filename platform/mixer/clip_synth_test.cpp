/*
 * Checks the synthesized clips by measurement rather than against stored samples: length, loudness
 * and peak at two sample rates, quiet ends of the music loop, and the empty result for bad
 * arguments.
 */
#include "platform/mixer/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace ludo {
namespace {

// Loudness as a fraction of 16-bit full scale; the max keeps an empty clip from dividing by zero.
double Rms(const AudioClip& clip) {
  double sum = 0;
  for (auto s : clip.samples) sum += double(s) * s;
  return std::sqrt(sum / std::max<std::size_t>(1, clip.samples.size())) / 32768.0;
}

int Peak(const AudioClip& clip) {
  int peak = 0;
  for (auto s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(ClipSynth, EveryAppClipIsAudibleUnclippedAndOfASaneLength) {
  struct Case {
    std::string_view key;
    double min_seconds, max_seconds;
  } cases[] = {
      {kClipDiceMove, 0.3, 1.0}, {kClipMove, 0.02, 0.2}, {kClipSafe, 0.2, 1.5},
      {kClipCut, 0.15, 1.0},     {kClipWin, 0.5, 2.0},   {kClipMusic, 2.0, 8.0},
  };
  // Equal counts, plus finding each key below, show that the table and the key list agree.
  ASSERT_EQ(SynthesizedClipKeys().size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_NE(std::find(SynthesizedClipKeys().begin(), SynthesizedClipKeys().end(), c.key),
              SynthesizedClipKeys().end())
        << c.key;
    for (int rate : {22050, 44100}) {
      AudioClip clip = SynthesizeClip(c.key, rate);
      EXPECT_EQ(clip.sample_rate, rate) << c.key;
      EXPECT_GE(clip.Seconds(), c.min_seconds) << c.key;
      EXPECT_LE(clip.Seconds(), c.max_seconds) << c.key;
      EXPECT_GT(Rms(clip), 0.01) << c.key;        // clearly audible
      EXPECT_LT(Peak(clip), 32000) << c.key;      // no clipping
      EXPECT_GT(Peak(clip), 3000) << c.key;
    }
  }
}

TEST(ClipSynth, MusicLoopStartsAndEndsInSilence) {
  AudioClip music = SynthesizeClip(kClipMusic, 44100);
  // front() and back() need a non-empty clip, so this ends the test otherwise.
  ASSERT_GT(music.samples.size(), 100u);
  EXPECT_LT(std::abs(int(music.samples.front())), 50);
  EXPECT_LT(std::abs(int(music.samples.back())), 50);
}

TEST(ClipSynth, UnknownKeyOrRateGivesNothing) {
  EXPECT_TRUE(SynthesizeClip("roar", 44100).samples.empty());
  // The key is known here, so the rate below 8000 alone causes the empty clip.
  EXPECT_TRUE(SynthesizeClip(kClipMove, 100).samples.empty());
  EXPECT_EQ(SynthesizeClip(kClipWin, 44100).samples, SynthesizeClip(kClipWin, 44100).samples);
}

}  // namespace
}  // namespace ludo
