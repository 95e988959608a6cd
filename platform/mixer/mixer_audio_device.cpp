/*
 * Plays clips through SDL_mixer. MixerAudioDevice opens the audio, converts each registered clip
 * once to the output format and hands out runs of mixer channels; each MixerSoundSource plays on
 * its own run and looks clips up in the device by key. The mixer's channels and used_ grow
 * together, and a destroyed source gives its run back for reuse. A source calls the device from
 * its destructor, so it must be destroyed before the device. If opening fails, clips are still
 * registered, but sources get zero voices and start nothing.
 */
#include "platform/mixer/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/mixer/clip_synth.h"

namespace ludo {
namespace {

constexpr int kSampleRate = 44100;

// A clip converted to the mixer's output format; the chunk points into `bytes`.
struct MixerClip {
  std::vector<Uint8> bytes;
  // Moving a MixerClip keeps the vector's heap buffer in place, so the chunk's data stays valid
  // after the move into clips_; resizing `bytes` later could break it.
  Mix_Chunk* chunk = nullptr;
};

class MixerAudioDevice;

class MixerSoundSource : public SoundSource {
 public:
  MixerSoundSource(MixerAudioDevice* device, int tag, int first, int voices)
      : device_(device), tag_(tag), first_(first), voices_(voices) {
    // Channels may be reused, so this replaces the volume a former source left on them.
    ApplyVolume();
  }
  ~MixerSoundSource() override;

  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
  }
  float volume() const override { return volume_; }

  void PlayOneShot(std::string_view key) override;
  void SetClip(std::string_view key) override;
  void SetLoop(bool loop) override { loop_ = loop; }
  void Play() override;

  void Stop() override {
    if (voices_ > 0) Mix_HaltGroup(tag_);
  }

  void SetEnabled(bool enabled) override {
    if (!enabled) Stop();
    enabled_ = enabled;
  }
  bool enabled() const override { return enabled_; }

  bool IsPlaying() const override {
    for (int channel = first_; channel < first_ + voices_; ++channel) {
      if (Mix_Playing(channel)) return true;
    }
    return false;
  }

 private:
  void ApplyVolume() {
    for (int channel = first_; channel < first_ + voices_; ++channel) {
      // Adding 0.5 rounds to the nearest step: with a maximum of 128, volume 0.3 gives 38.9 and so
      // 38.
      Mix_Volume(channel, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
    }
  }

  MixerAudioDevice* device_;
  int tag_;
  int first_;
  int voices_;  // 0 on a silent device
  float volume_ = 1.0f;
  std::string clip_;
  bool loop_ = false;
  bool enabled_ = true;
};

class MixerAudioDevice : public AudioDevice {
 public:
  explicit MixerAudioDevice(DebugLog& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log.Warning(std::string("No sound device (") + SDL_GetError() + "); sound is off");
    } else if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      log.Warning(std::string("No sound device (") + Mix_GetError() + "); sound is off");
      // Undoes the successful init above, since the destructor quits SDL audio only when open_ is
      // set.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      open_ = true;
      Mix_QuerySpec(&rate_, &format_, &channels_);
      // Starts with no channels, matching the empty used_; NewSource adds them as needed.
      Mix_AllocateChannels(0);
    }
    for (auto key : SynthesizedClipKeys()) {
      RegisterClip(std::string(key), SynthesizeClip(key, kSampleRate));
    }
  }

  ~MixerAudioDevice() override {
    // Stops playback before the chunks and their sample buffers are freed, as the mixer reads them
    // while a channel plays.
    if (open_) Mix_HaltChannel(-1);
    for (auto& [key, clip] : clips_) {
      if (clip.chunk) Mix_FreeChunk(clip.chunk);
    }
    if (open_) {
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool RegisterClip(std::string key, AudioClip clip) override {
    if (key.empty() || clip.samples.empty() || clip.sample_rate <= 0 || clips_.contains(key)) {
      return false;
    }
    MixerClip mixed;
    // A silent device stores the key with a null chunk, so HasClip still answers true.
    if (open_ && !Convert(clip, &mixed)) return false;
    clips_.emplace(std::move(key), std::move(mixed));
    return true;
  }

  bool HasClip(std::string_view key) const override { return clips_.contains(key); }

  std::unique_ptr<SoundSource> NewSource(int voices) override {
    int tag = next_tag_++;
    if (!open_) return std::make_unique<MixerSoundSource>(this, tag, 0, 0);
    voices = std::max(1, voices);
    int first = FindFreeChannels(voices);
    // With three channels and only the last one free, a request for two gets first = 2, and one
    // channel is added.
    if (first + voices > static_cast<int>(used_.size())) {
      used_.resize(first + voices, false);
      Mix_AllocateChannels(static_cast<int>(used_.size()));
    }
    std::fill(used_.begin() + first, used_.begin() + first + voices, true);
    Mix_GroupChannels(first, first + voices - 1, tag);
    return std::make_unique<MixerSoundSource>(this, tag, first, voices);
  }

  bool IsSilent() const override { return !open_; }

  Mix_Chunk* Chunk(std::string_view key) const {
    auto it = clips_.find(key);
    return it == clips_.end() ? nullptr : it->second.chunk;
  }

  void ReleaseChannels(int tag, int first, int voices) {
    if (voices == 0) return;
    // Halts while the channels still carry the tag; after the next line the group would be empty.
    Mix_HaltGroup(tag);
    Mix_GroupChannels(first, first + voices - 1, -1);
    std::fill(used_.begin() + first, used_.begin() + first + voices, false);
  }

 private:
  // The first index of `count` free channels in a row (possibly past the end of what exists).
  int FindFreeChannels(int count) const {
    int run = 0;
    for (int i = 0; i < static_cast<int>(used_.size()); ++i) {
      run = used_[i] ? 0 : run + 1;
      if (run == count) return i - count + 1;
    }
    return static_cast<int>(used_.size()) - run;
  }

  // Converts 16-bit mono at the clip's rate into the mixer's format.
  bool Convert(const AudioClip& clip, MixerClip* out) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sample_rate, format_,
                          static_cast<Uint8>(channels_), rate_) < 0) {
      return false;
    }
    const int length = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    out->bytes.resize(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(out->bytes.data(), clip.samples.data(), static_cast<std::size_t>(length));
    cvt.buf = out->bytes.data();
    cvt.len = length;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    out->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : length));
    // The chunk borrows this buffer without copying it, so it is made after the final resize.
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), static_cast<Uint32>(out->bytes.size()));
    return out->chunk != nullptr;
  }

  bool open_ = false;
  int rate_ = kSampleRate;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::map<std::string, MixerClip, std::less<>> clips_;
  std::vector<bool> used_;  // mixer channels held by a source
  int next_tag_ = 1;
};

MixerSoundSource::~MixerSoundSource() { device_->ReleaseChannels(tag_, first_, voices_); }

void MixerSoundSource::PlayOneShot(std::string_view key) {
  Mix_Chunk* chunk = device_->Chunk(key);
  if (!enabled_ || voices_ == 0 || !chunk) return;
  int channel = Mix_GroupAvailable(tag_);
  if (channel < 0) {
    // Every voice is busy, so the longest-playing one is cut off to make room.
    channel = Mix_GroupOldest(tag_);
    Mix_HaltChannel(channel);
  }
  Mix_PlayChannel(channel, chunk, 0);
}

void MixerSoundSource::SetClip(std::string_view key) {
  // An unknown key clears the assignment, so the next Play() stops the old sound and starts
  // nothing.
  clip_ = device_->HasClip(key) ? std::string(key) : std::string();
}

void MixerSoundSource::Play() {
  // Stops all voices of this source, one-shots included, even if nothing can start afterwards.
  Stop();
  Mix_Chunk* chunk = device_->Chunk(clip_);
  if (!enabled_ || voices_ == 0 || !chunk) return;
  Mix_PlayChannel(first_, chunk, loop_ ? -1 : 0);
}

}  // namespace

std::unique_ptr<AudioDevice> NewMixerAudioDevice(DebugLog& log) {
  return std::make_unique<MixerAudioDevice>(log);
}

}  // namespace ludo
