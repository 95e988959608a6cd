// AudioPlayer: the scene's sound effects by key and its music channel.
//
// Each scene that makes sound holds one; game code reaches it through the static operations, which do
// nothing when the current scene has none. The effects switch survives restarts as the stored
// preference "soundEffectOff"; "musicOff" is forgotten each time a player becomes active. Clips live on
// the platform's audio device under their keys; `audios` maps the game's keys to them (the first entry
// of a key wins). Delays are game seconds; 0 or less plays at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class SoundSource;
class Text;

class AudioPlayer : public Component {
 public:
  struct Audio {
    std::string key;
    std::string clip;  // the clip's key on the audio device
  };

  std::vector<Audio> audios;
  std::unique_ptr<SoundSource> fxSource;
  std::unique_ptr<SoundSource> musicSource;
  bool playerReady = false;
  bool effectsOn = true;
  bool musicOn = true;
  bool voiceEffectsOn = true;
  Text* visualizeTxtComp = nullptr;

  static inline const char* kSoundEffectOff = "soundEffectOff";
  static inline const char* kMusicOff = "musicOff";

  // Makes the two channels on the installed audio device (silent channels without one) and fills
  // `audios` with the five game keys and the music clip.
  AudioPlayer();
  ~AudioPlayer() override;

  // The registered player; looks one up in the current scene when none is registered.
  static AudioPlayer* instance();
  static std::map<std::string, Audio>& Audios();
  static Event<bool>& MusicSet();

  static void PlaySFX(const std::string& key, float delay = 0);
  static void PlayPlayerTurnSFX(const std::string& key, float delay = 0);
  static void PlayVoiceSFX(const std::string& key, float delay = 0);
  static void SetFx(bool on);
  static void SwitchFx();
  static void SetVoiceFx(bool on);
  static void SetMusic(bool on);
  static void SwitchMusic();
  static void PlayMusic();
  static void StopMusic();
  static void StopMusicFx();
  static void StopSfx(const std::string& currClip);

  void SetFxIns(bool on);
  void SwitchFxIns() { SetFxIns(!effectsOn); }
  void SetMusicIns(bool on);
  void SwitchMusicIns() { SetMusicIns(!musicOn); }
  void PlayMusicIns();
  void StopMusicIns();
  void StopMusicInsfx();
  void Initialise();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  enum class Run { kEffect, kPlayerTurn, kVoice };
  void PlayKey(const std::string& key, float delay, Run run);
  void PlayNow(const std::string& clip, Run run);
  static AudioPlayer* _instance;
};

}  // namespace ludo
