// FakeAudioDevice: an AudioDevice that plays nothing and records what it would have played.
//
// Every sound a source starts is logged with its source, key and the source's volume at that moment
// (a sound at volume 0 is still logged: it played, silently). A disabled source or an unknown key
// logs nothing, as nothing plays. A sound counts as playing until its source stops or FinishAll().
// Sources must be destroyed before the device.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace ludo {

class FakeSoundSource;

struct AudioEvent {
  enum class Kind { kOneShot, kPlay, kStop };
  int source = 0;  // 1 for the first source made, 2 for the next, ...
  Kind kind = Kind::kOneShot;
  std::string key;  // the clip; empty for kStop
  float volume = 0;
  bool loop = false;  // kPlay only
};

class FakeAudioDevice : public AudioDevice {
 public:
  // With `app_clips`, the clips of the app ("diceMove", "move", "safe", "cut", "win", "music") are
  // registered at once, as the real device does.
  explicit FakeAudioDevice(bool app_clips = true);
  ~FakeAudioDevice() override;

  bool RegisterClip(std::string key, AudioClip clip) override;
  bool HasClip(std::string_view key) const override;
  std::unique_ptr<SoundSource> NewSource(int voices) override;
  bool IsSilent() const override { return false; }

  const std::vector<AudioEvent>& events() const { return events_; }
  // The keys of the sounds started (one-shots and plays), in order.
  std::vector<std::string> PlayedKeys() const;
  // Every sound comes to its end.
  void FinishAll();

 private:
  friend class FakeSoundSource;

  std::map<std::string, AudioClip, std::less<>> clips_;
  std::vector<AudioEvent> events_;
  std::set<FakeSoundSource*> sources_;
  int next_source_ = 1;
};

}  // namespace ludo
