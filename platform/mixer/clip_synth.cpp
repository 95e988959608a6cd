/*
 * Computes every sound with arithmetic. SynthesizeClip picks a builder by key, the builder fills a
 * Wave of doubles, and ToClip clamps that into 16-bit samples. The tonal clips are stacked with
 * AddTone, which mixes into whatever the wave already holds, while the dice clicks and the falling
 * buzz compute their samples directly. Noise starts from a fixed seed in each DiceMove call, so
 * the rattle comes out the same every time.
 */
#include "platform/mixer/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ludo {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Keep in step with the branches of SynthesizeClip: a key listed here without one gives an empty
// clip.
constexpr std::array<std::string_view, 6> kKeys = {kClipDiceMove, kClipMove, kClipSafe,
                                                   kClipCut,      kClipWin,  kClipMusic};

// Samples as doubles in -1..1, turned into 16-bit at the end.
using Wave = std::vector<double>;

// A small deterministic noise source (a linear congruential generator).
class Noise {
 public:
  // The state wraps modulo 2^64. Its top 53 bits, as many as a double holds exactly, are divided
  // by 2^53 and stretched to the range from -1 up to but not including 1.
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state_ >> 11) / double(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// Twelve semitones double the frequency: Note(12) is 880 Hz, Note(-12) is 220 Hz.
double Note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// Adds a sine at `frequency` from `start` seconds for `length` seconds with an attack of
// `attack` seconds and an exponential fade with time constant `decay` (0: held, with a short release).
void AddTone(Wave& wave, int rate, double start, double length, double frequency, double gain,
             double attack, double decay) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(length * rate);
  if (first + count > wave.size()) wave.resize(first + count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    double t = double(i) / rate;
    double envelope = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    envelope *= decay > 0 ? std::exp(-t / decay) : 1.0;
    // Ramps down over the last 20 ms: a 0.05 s tone starts this fade at 0.03 s.
    double release = std::min(1.0, (length - t) / 0.02);  // always end at zero
    wave[first + i] += gain * envelope * std::max(0.0, release) * std::sin(2 * kPi * frequency * t);
  }
}

Wave DiceMove(int rate) {
  Wave wave(static_cast<std::size_t>(0.5 * rate), 0.0);
  Noise noise;
  double at = 0.0;
  // Gaps run from 20 to 40 ms, so the time limit can end the loop before 14 clicks; an 8 ms click
  // begun before 0.45 s still fits in the half second.
  for (int click = 0; click < 14 && at < 0.45; ++click) {
    auto first = static_cast<std::size_t>(at * rate);
    auto length = static_cast<std::size_t>(0.008 * rate);
    double pitch = 1800 + 900 * (noise.Next() + 1) / 2;
    for (std::size_t i = 0; i < length && first + i < wave.size(); ++i) {
      double t = double(i) / rate;
      double envelope = std::exp(-t / 0.0015);
      wave[first + i] += 0.5 * envelope * (0.6 * noise.Next() + 0.4 * std::sin(2 * kPi * pitch * t));
    }
    at += 0.02 + 0.02 * (noise.Next() + 1) / 2;  // irregular gaps, as dice tumbling
  }
  return wave;
}

Wave Move(int rate) {
  Wave wave;
  AddTone(wave, rate, 0, 0.05, 1200, 0.5, 0.001, 0.01);
  AddTone(wave, rate, 0, 0.05, 2400, 0.15, 0.001, 0.005);
  return wave;
}

Wave Safe(int rate) {
  Wave wave;
  AddTone(wave, rate, 0, 0.7, Note(12), 0.3, 0.005, 0.25);   // A5
  AddTone(wave, rate, 0, 0.7, Note(19), 0.15, 0.005, 0.2);   // E6
  AddTone(wave, rate, 0, 0.7, Note(24), 0.08, 0.005, 0.12);  // A6
  return wave;
}

Wave Cut(int rate) {
  const double length = 0.35;
  Wave wave(static_cast<std::size_t>(length * rate), 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    double t = double(i) / rate;
    double frequency = 600 * std::pow(150.0 / 600.0, t / length);  // 600 Hz falling to 150 Hz
    // Phase is summed sample by sample because the frequency moves; multiplying the current
    // frequency by t would give the wrong pitch.
    phase += frequency / rate;
    double saw = 2 * (phase - std::floor(phase)) - 1;
    double envelope = std::min(1.0, t / 0.005) * (1 - t / length);
    wave[i] = 0.35 * envelope * saw;
  }
  return wave;
}

Wave Win(int rate) {
  Wave wave;
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    // Notes start 0.12 s apart and last 0.14 s, so each fades out under the next; the last starts
    // at 0.36 s and rings to 0.86 s.
    double length = i == 3 ? 0.5 : 0.14;
    AddTone(wave, rate, 0.12 * i, length, Note(notes[i]), 0.35, 0.005, i == 3 ? 0.25 : 0.1);
    AddTone(wave, rate, 0.12 * i, length, 2 * Note(notes[i]), 0.08, 0.005, 0.08);
  }
  return wave;
}

Wave Music(int rate) {
  // Four bars of one second: C, A minor, F, G, as a soft pad with a slow arpeggio on top.
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  Wave wave(static_cast<std::size_t>(4.0 * rate), 0.0);
  for (int bar = 0; bar < 4; ++bar) {
    for (int voice = 0; voice < 3; ++voice) {
      AddTone(wave, rate, bar, 1.0, Note(chords[bar][voice]), 0.07, 0.15, 0);
      // The arpeggio plays the chord an octave up on the second, third and fourth quarters of the
      // bar.
      AddTone(wave, rate, bar + 0.25 * (voice + 1), 0.25, 2 * Note(chords[bar][voice]), 0.06, 0.01,
              0.12);
    }
  }
  wave.resize(static_cast<std::size_t>(4.0 * rate), 0.0);
  return wave;
}

AudioClip ToClip(const Wave& wave, int rate) {
  AudioClip clip{rate, {}};
  clip.samples.reserve(wave.size());
  for (double sample : wave) {
    // Clamping first keeps a sum of tones above 1.0 from overflowing 16 bits: 1.2 becomes 32767.
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767)));
  }
  return clip;
}

}  // namespace

std::span<const std::string_view> SynthesizedClipKeys() { return kKeys; }

AudioClip SynthesizeClip(std::string_view key, int rate) {
  if (rate < 8000) return {};
  if (key == kClipDiceMove) return ToClip(DiceMove(rate), rate);
  if (key == kClipMove) return ToClip(Move(rate), rate);
  if (key == kClipSafe) return ToClip(Safe(rate), rate);
  if (key == kClipCut) return ToClip(Cut(rate), rate);
  if (key == kClipWin) return ToClip(Win(rate), rate);
  if (key == kClipMusic) return ToClip(Music(rate), rate);
  return {};
}

}  // namespace ludo
