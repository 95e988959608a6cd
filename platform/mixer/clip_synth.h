// The app's sounds, made in code: no audio files ship with the app.
//
// Pure functions of the key and the sample rate: the same arguments give the same samples.
#pragma once

#include <span>
#include <string_view>

#include "platform/audio.h"

namespace ludo {

// Every key SynthesizeClip knows: "diceMove", "move", "safe", "cut", "win" and the music loop.
std::span<const std::string_view> SynthesizedClipKeys();

// The clip of `key` at `sample_rate` samples per second, mono:
//   "diceMove"  rattling clicks, about half a second
//   "move"      a short tick
//   "safe"      a soft chime
//   "cut"       a falling buzz
//   "win"       a rising arpeggio
//   "music"     a gentle loop of a few seconds that starts and ends in silence, so it repeats cleanly
// An empty clip for any other key or a sample rate below 8000.
AudioClip SynthesizeClip(std::string_view key, int sample_rate);

}  // namespace ludo
