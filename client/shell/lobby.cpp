/*
 * Handles the home screen's activation and its buttons. The match buttons only write flags in
 * UserData, the sound button goes to the scene's AudioPlayer, and the rest load scenes.
 * OpenTableSetup and OnOpened return shared, initially empty function slots that other code fills.
 */
#include "client/shell/lobby.h"

#include "client/match/user_data.h"
#include "client/shell/audio_player.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/app_info.h"
#include "platform/preferences.h"
#include "platform/services.h"

namespace ludo {
namespace {
void Load(const char* scene) {
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(scene);
}
}  // namespace

std::function<void()>& Lobby::OpenTableSetup() {
  static std::function<void()> open;
  return open;
}

std::function<void()>& Lobby::OnOpened() {
  static std::function<void()> opened;
  return opened;
}

void Lobby::OnEnable() {
  if (tournamentButton) tournamentButton->onClick.Add([] {});
  Preferences* prefs = Services::Get().preferences;
  if (soundOff && prefs && prefs->HasKey(AudioPlayer::kSoundEffectOff)) soundOff->SetActive(true);
  UserData::fromOnline = false;
  if (versionText) {
    AppInfo* app = Services::Get().app;
    versionText->text = app ? app->Version() : "";
  }
  // Calling an empty std::function throws, hence the check. It runs last, so a hook that sets
  // fromOnline is not overwritten above.
  if (OnOpened()) OnOpened()();
}

// Both flags are written here and in ComClick, so an earlier choice cannot linger.
void Lobby::OnGameClick(bool islocal_) {
  UserData::isLocal = islocal_;
  UserData::isCom = false;
}

void Lobby::ComClick() {
  UserData::isLocal = false;
  UserData::isCom = true;
}

void Lobby::GoToMenu() { Load(SceneNames::kMenus); }
void Lobby::LoadLogin() { Load(SceneNames::kLogin); }
void Lobby::OnPlaySound(bool isPlay) { AudioPlayer::SetFx(isPlay); }

}  // namespace ludo
