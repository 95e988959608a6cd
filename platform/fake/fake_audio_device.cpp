/*
 * Imitates audio playback with flags and an event list. The device hands out sources that keep a
 * pointer back to it: they look up clips there, append their events to its shared list and enter
 * themselves in its set so that FinishAll() can reach them. Time never passes, so a sound ends
 * only when told to.
 */
#include "platform/fake/fake_audio_device.h"

#include <algorithm>

namespace ludo {

class FakeSoundSource : public SoundSource {
 public:
  FakeSoundSource(FakeAudioDevice* device, int id) : device_(device), id_(id) {
    device_->sources_.insert(this);
  }
  // Leaving the set keeps FinishAll() from calling a source that is gone.
  ~FakeSoundSource() override { device_->sources_.erase(this); }

  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float volume() const override { return volume_; }

  void PlayOneShot(std::string_view key) override {
    if (!enabled_ || !device_->HasClip(key)) return;
    Record(AudioEvent::Kind::kOneShot, std::string(key));
    // One flag covers all of a source's sounds, however many one-shots overlap.
    playing_ = true;
  }

  void SetClip(std::string_view key) override {
    // An unknown key clears the clip, so a later Play() does nothing rather than repeat the old
    // one.
    clip_ = device_->HasClip(key) ? std::string(key) : std::string();
  }
  void SetLoop(bool loop) override { loop_ = loop; }

  void Play() override {
    if (!enabled_ || clip_.empty()) return;
    Record(AudioEvent::Kind::kPlay, clip_);
    playing_ = true;
  }

  // Logs a stop even when nothing was playing.
  void Stop() override {
    Record(AudioEvent::Kind::kStop, {});
    playing_ = false;
  }

  void SetEnabled(bool enabled) override {
    // Only the change from enabled to disabled stops and logs; disabling twice adds one event.
    // Enabling again does not resume the sound.
    if (!enabled && enabled_) Stop();
    enabled_ = enabled;
  }
  bool enabled() const override { return enabled_; }
  bool IsPlaying() const override { return playing_; }

  void Finish() { playing_ = false; }

 private:
  void Record(AudioEvent::Kind kind, std::string key) {
    // Copies volume and loop as they are now, so later changes leave past events alone.
    device_->events_.push_back(AudioEvent{id_, kind, std::move(key), volume_, loop_});
  }

  FakeAudioDevice* device_;
  int id_;
  float volume_ = 1.0f;
  std::string clip_;
  bool loop_ = false;
  bool enabled_ = true;
  bool playing_ = false;
};

FakeAudioDevice::FakeAudioDevice(bool app_clips) {
  if (!app_clips) return;
  for (auto key : {kClipDiceMove, kClipMove, kClipSafe, kClipCut, kClipWin, kClipMusic}) {
    // RegisterClip() refuses empty clips, so each gets 80 samples at rate 8000, a hundredth of a
    // second if mono.
    RegisterClip(std::string(key), AudioClip{8000, std::vector<std::int16_t>(80, 1000)});
  }
}

FakeAudioDevice::~FakeAudioDevice() = default;

bool FakeAudioDevice::RegisterClip(std::string key, AudioClip clip) {
  // A taken key is refused and keeps its first clip.
  if (key.empty() || clip.samples.empty() || clip.sample_rate <= 0 || clips_.contains(key)) {
    return false;
  }
  clips_.emplace(std::move(key), std::move(clip));
  return true;
}

bool FakeAudioDevice::HasClip(std::string_view key) const { return clips_.contains(key); }

std::unique_ptr<SoundSource> FakeAudioDevice::NewSource(int /*voices*/) {
  // The voice count is ignored: a source here never runs out of voices.
  return std::make_unique<FakeSoundSource>(this, next_source_++);
}

std::vector<std::string> FakeAudioDevice::PlayedKeys() const {
  std::vector<std::string> keys;
  for (const auto& event : events_) {
    if (event.kind != AudioEvent::Kind::kStop) keys.push_back(event.key);
  }
  return keys;
}

void FakeAudioDevice::FinishAll() {
  // Clears the playing flags without logging stop events.
  for (auto* source : sources_) source->Finish();
}

}  // namespace ludo
