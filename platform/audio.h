// Sound: an AudioDevice that owns the clips, and SoundSources (channels) that play them.
//
// Clips are registered on the device by key; a source names clips by key. A source plays a clip once
// with overlap (several one-shots sound together), or plays its assigned clip from the start (looping
// when asked, for music). Nothing here fails loudly: an unknown key plays nothing, and a device that
// could not open the sound hardware keeps every state (volumes, switches) but is silent.
//
// Ownership: the device owns its clips; NewSource() hands the caller a source that must be destroyed
// before the device. Not thread-safe: the main thread calls everything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Signed 16-bit mono samples at sample_rate per second.
struct AudioClip {
  int sample_rate = 0;
  std::vector<std::int16_t> samples;

  double Seconds() const { return sample_rate > 0 ? double(samples.size()) / sample_rate : 0.0; }
};

class SoundSource {
 public:
  virtual ~SoundSource() = default;  // stops what this source is playing

  // Volume from 0 (silent) to 1 (full); values outside are clamped. Applies to sounds already playing.
  virtual void SetVolume(float volume) = 0;
  virtual float volume() const = 0;

  // Plays the clip registered under `key` once, alongside anything this source already plays. When
  // every voice of the source is busy, the oldest sound gives way. Unknown key or disabled: nothing.
  virtual void PlayOneShot(std::string_view key) = 0;

  // The clip that Play() starts; an unknown key leaves the source without a clip.
  virtual void SetClip(std::string_view key) = 0;
  // Whether Play() repeats the clip until stopped (music) or plays it once.
  virtual void SetLoop(bool loop) = 0;

  // Stops this source and plays its assigned clip from the start. No clip, or disabled: nothing.
  virtual void Play() = 0;

  // Silences everything this source is playing (one-shots and the assigned clip).
  virtual void Stop() = 0;

  // A disabled source stops at once and plays nothing until it is enabled again. Enabling does not
  // start anything by itself. Sources start enabled.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;

  // Whether any sound of this source is audible right now (always false on a silent device).
  virtual bool IsPlaying() const = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Registers `clip` under `key`. The first clip of a key wins: returns false, changing nothing, when
  // the key is taken or the clip is empty.
  virtual bool RegisterClip(std::string key, AudioClip clip) = 0;
  virtual bool HasClip(std::string_view key) const = 0;

  // A new source able to play `voices` sounds at once (at least 1).
  virtual std::unique_ptr<SoundSource> NewSource(int voices) = 0;

  // True when no sound hardware could be opened; everything then works without being heard.
  virtual bool IsSilent() const = 0;
};

// The keys of the clips the app plays.
inline constexpr std::string_view kClipDiceMove = "diceMove";
inline constexpr std::string_view kClipMove = "move";
inline constexpr std::string_view kClipSafe = "safe";
inline constexpr std::string_view kClipCut = "cut";
inline constexpr std::string_view kClipWin = "win";
inline constexpr std::string_view kClipMusic = "music";

}  // namespace ludo
