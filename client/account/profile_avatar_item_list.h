// ProfileAvatarItemList: one avatar choice of the registration form. Its button chooses the avatar
// (LoginManager::OnAvatarSelected); its indicator is shown exactly while its avatar is the chosen
// one, so at most one indicator shows, and none before the first choice. The choice stays on the
// login screen: neither request carries it.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;

class ProfileAvatarItemList : public Component {
 public:
  int avatarId = 0;
  Button* selectionButton = nullptr;
  GameObject* indiacator = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAvatarSet(int avatarId);
  EventToken clickToken_ = 0;
  EventToken setToken_ = 0;
};

}  // namespace ludo
