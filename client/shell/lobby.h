// Lobby: the home screen after login. Records the kind of the next match in UserData, switches sound
// effects, shows the app version and opens the portal or the login screen.
//
// Becoming active: the tournament button gets a handler that does nothing, the sound-off indicator is
// shown when "soundEffectOff" is stored (never hidden by code), UserData.fromOnline is cleared, and the
// version label shows the platform's app version (empty without one).
#pragma once

#include <functional>

#include "engine/component.h"

namespace ludo {

class Button;
class GameObject;
class Text;

class Lobby : public Component {
 public:
  Button* tournamentButton = nullptr;
  GameObject* soundOff = nullptr;
  Text* versionText = nullptr;

  void OnGameClick(bool islocal_);
  void ComClick();
  void GoToMenu();
  void LoadLogin();
  void OnPlaySound(bool isPlay);

  // What the lobby's match buttons lead to once the flags are set: the table setup screen.
  static std::function<void()>& OpenTableSetup();
  // Run at the end of every activation, once the member is logged in: the online play takes the
  // member back to a table that was running when the app ended (empty: nothing).
  static std::function<void()>& OnOpened();

 protected:
  void OnEnable() override;
};

}  // namespace ludo
