/*
 * Plays keyed sound effects and looped music through two channels made in the constructor. The
 * static operations go through instance(), which returns the registered player or searches the
 * active scene for one, and do nothing when it finds none. OnEnable registers the player, refills
 * the shared key map and calls Initialise, which copies the stored switches into the members and
 * the channels. An effect then passes from the key map through the switch for its kind of run to
 * the effects channel, at once or from a waiting routine.
 */
#include "client/shell/audio_player.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "platform/audio.h"
#include "platform/preferences.h"
#include "platform/services.h"

namespace ludo {
namespace {

// A channel that does nothing, for a process without an audio device.
class SilentSource final : public SoundSource {
 public:
  // Volume and the enabled flag are kept, so a caller reads back what it set even without a
  // device.
  void SetVolume(float volume) override { volume_ = volume; }
  float volume() const override { return volume_; }
  void PlayOneShot(std::string_view) override {}
  void SetClip(std::string_view) override {}
  void SetLoop(bool) override {}
  void Play() override {}
  void Stop() override {}
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool enabled() const override { return enabled_; }
  bool IsPlaying() const override { return false; }

 private:
  float volume_ = 1;
  bool enabled_ = true;
};

std::unique_ptr<SoundSource> NewChannel(int voices) {
  if (AudioDevice* device = Services::Get().audio) return device->NewSource(voices);
  return std::make_unique<SilentSource>();
}

// Only the presence of a key counts; the 1 written by Store is not read here. Without preferences
// nothing is stored, so Initialise turns both switches on.
bool Stored(const char* key) {
  Preferences* prefs = Services::Get().preferences;
  return prefs && prefs->HasKey(key);
}
void Store(const char* key) {
  if (Preferences* prefs = Services::Get().preferences) prefs->SetInt(key, 1);
}
void Forget(const char* key) {
  if (Preferences* prefs = Services::Get().preferences) prefs->DeleteKey(key);
}

// Depth-first search. An inactive object cuts off its whole subtree, and the check of found ends
// the search in the remaining siblings and roots.
void FindPlayer(GameObject& object, AudioPlayer*& found) {
  if (found || !object.activeInHierarchy()) return;
  if ((found = object.GetComponent<AudioPlayer>())) return;
  for (const auto& child : object.children()) FindPlayer(*child, found);
}

}  // namespace

AudioPlayer* AudioPlayer::_instance = nullptr;

// The music clip is set but not started; PlayMusicIns does that. The entries of audios reach the
// shared map only in OnEnable, so they can still be changed before activation.
AudioPlayer::AudioPlayer() : fxSource(NewChannel(8)), musicSource(NewChannel(1)) {
  for (const char* key : {"diceMove", "move", "safe", "cut", "win"}) audios.push_back({key, key});
  musicSource->SetClip("music");
  musicSource->SetLoop(true);
}

AudioPlayer::~AudioPlayer() {
  // Another player may have registered since, and its pointer must survive the end of this one.
  if (_instance == this) _instance = nullptr;
}

std::map<std::string, AudioPlayer::Audio>& AudioPlayer::Audios() {
  static std::map<std::string, Audio> audios;
  return audios;
}

Event<bool>& AudioPlayer::MusicSet() {
  static Event<bool> event;
  return event;
}

AudioPlayer* AudioPlayer::instance() {
  if (_instance && _instance->isActiveAndEnabled()) return _instance;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  AudioPlayer* found = nullptr;
  for (const auto& root : runtime->scenes().active().roots()) FindPlayer(*root, found);
  if (found) {
    _instance = found;
    // Unlike OnEnable, this path does not forget "musicOff", so a player found here takes over a
    // stored music switch.
    found->Initialise();
  }
  return found;
}

void AudioPlayer::OnEnable() {
  // Must come before Initialise, which would otherwise read the key and start with the music off.
  Forget(kMusicOff);
  _instance = this;
  auto& map = Audios();
  // The map is shared by all players and emplace does not overwrite, so without the clear a former
  // player's clips would win.
  map.clear();
  for (const Audio& audio : audios) map.emplace(audio.key, audio);  // the first entry of a key wins
  Initialise();
}

void AudioPlayer::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// The setters write back the state just read, so calling this again changes no preference.
// MusicSet listeners run from here too, before playerReady is set for the first time.
void AudioPlayer::Initialise() {
  effectsOn = !Stored(kSoundEffectOff);
  SetFxIns(effectsOn);
  musicOn = !Stored(kMusicOff);
  Debug::Log(std::string("musicOn :") + (musicOn ? "True" : "False"));
  SetMusicIns(musicOn);
  playerReady = true;
}

void AudioPlayer::SetFxIns(bool on) {
  fxSource->SetVolume(on ? 1.0f : 0.0f);
  effectsOn = on;
  if (on) {
    Forget(kSoundEffectOff);
  } else {
    Store(kSoundEffectOff);
  }
}

void AudioPlayer::SetMusicIns(bool on) {
  musicSource->SetVolume(on ? 1.0f : 0.0f);
  musicOn = on;
  if (on) {
    Forget(kMusicOff);
  } else {
    Store(kMusicOff);
  }
  musicSource->SetEnabled(on);
  // Raised last, so a listener finds the flag, the preference and the channel already updated. It
  // is raised even when the value did not change.
  if (!MusicSet().empty()) MusicSet().Invoke(musicOn);
}

void AudioPlayer::PlayMusicIns() {
  // With music off the channel is left disabled; with music on it is disabled and enabled again
  // before Play.
  musicSource->SetEnabled(false);
  if (musicOn) {
    musicSource->SetEnabled(true);
    musicSource->Play();
  }
}

void AudioPlayer::StopMusicIns() {
  // musicOn and the preference stay as they are, so a later PlayMusicIns can bring the music back.
  if (musicOn) musicSource->SetEnabled(false);
}

void AudioPlayer::StopMusicInsfx() {
  if (effectsOn) fxSource->SetEnabled(false);
}

void AudioPlayer::PlayNow(const std::string& clip, Run run) {
  // Voice runs share the effects channel, whose volume is 0 while effects are off, so it is raised
  // before the shot.
  if (run == Run::kVoice) fxSource->SetVolume(1);
  fxSource->PlayOneShot(clip);
}

// Empty and unknown keys are dropped. A kPlayerTurn run passes no switch check here and plays at
// whatever volume the channel has.
void AudioPlayer::PlayKey(const std::string& key, float delay, Run run) {
  if (key.empty()) return;
  auto it = Audios().find(key);
  if (it == Audios().end()) return;
  // The switches are read when the run starts; a later switch does not cancel a waiting effect.
  if (run == Run::kEffect && !(playerReady && effectsOn)) return;
  if (run == Run::kVoice && !(playerReady && voiceEffectsOn)) return;
  // Copied because another player's OnEnable may clear the map while the routine waits.
  std::string clip = it->second.clip;
  if (delay <= 0) {
    PlayNow(clip, run);
    return;
  }
  // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while captures
  // would die with the temporary lambda at the end of this statement.
  StartRoutine([](AudioPlayer* self, std::string c, float d, Run r) -> Routine {
    co_await WaitSeconds{d};
    self->PlayNow(c, r);
  }(this, std::move(clip), delay, run));
}

void AudioPlayer::PlaySFX(const std::string& key, float delay) {
  if (auto* p = instance()) p->PlayKey(key, delay, Run::kEffect);
}
void AudioPlayer::PlayPlayerTurnSFX(const std::string& key, float delay) {
  if (auto* p = instance()) p->PlayKey(key, delay, Run::kPlayerTurn);
}
void AudioPlayer::PlayVoiceSFX(const std::string& key, float delay) {
  if (auto* p = instance()) p->PlayKey(key, delay, Run::kVoice);
}
void AudioPlayer::SetFx(bool on) {
  if (auto* p = instance()) p->SetFxIns(on);
}
void AudioPlayer::SwitchFx() {
  if (auto* p = instance()) p->SwitchFxIns();
}
// Held in memory only, so a new player starts with voice effects on.
void AudioPlayer::SetVoiceFx(bool on) {
  if (auto* p = instance()) p->voiceEffectsOn = on;
}
void AudioPlayer::SetMusic(bool on) {
  if (auto* p = instance()) p->SetMusicIns(on);
}
void AudioPlayer::SwitchMusic() {
  if (auto* p = instance()) p->SwitchMusicIns();
}
void AudioPlayer::PlayMusic() {
  if (auto* p = instance()) p->PlayMusicIns();
}
void AudioPlayer::StopMusic() {
  if (auto* p = instance()) p->StopMusicIns();
}
void AudioPlayer::StopMusicFx() {
  if (auto* p = instance()) p->StopMusicInsfx();
}

// The argument is a key of Audios(), not the name of a clip on the device.
void AudioPlayer::StopSfx(const std::string& currClip) {
  AudioPlayer* p = instance();
  if (!p) return;
  auto it = Audios().find(currClip);
  if (it == Audios().end()) return;
  p->StartRoutine([](AudioPlayer* self, std::string clip) -> Routine {
    self->fxSource->SetClip(clip);
    self->fxSource->Stop();
    // The co_await is what makes this lambda a coroutine that can return a Routine.
    co_await NextFrame{};
  }(p, it->second.clip));
}

}  // namespace ludo
