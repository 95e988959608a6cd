// CommonProfile: the portal's side menu and its way back to the lobby.
//
// The registered one (the last to become active) is what DisableSidePanel acts on; with none
// registered it does nothing. LoadLobby loads "Lobby".
#pragma once

#include "engine/component.h"

namespace ludo {

class GameObject;

class CommonProfile : public Component {
 public:
  GameObject* sidePanel = nullptr;

  static CommonProfile* instance_;

  // Hides the side menu of the registered CommonProfile.
  static void DisableSidePanel();
  void LoadLobby();

 protected:
  void OnEnable() override { instance_ = this; }
  void OnDestroy() override;
};

}  // namespace ludo
