/*
 * Ties one avatar choice to the login manager while the component is enabled: a click reports this
 * item, and the manager's event returns the chosen id, which switches the indicator.
 */
#include "client/account/profile_avatar_item_list.h"

#include "client/account/login_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

void ProfileAvatarItemList::OnEnable() {
  if (selectionButton) clickToken_ = selectionButton->onClick.Add([this] { LoginManager::OnAvatarSelected(this); });
  setToken_ = LoginManager::OnAvatarSet.Add([this](int id) { OnAvatarSet(id); });
}

// Both handlers capture `this`, so they must not stay subscribed after the item is disabled.
void ProfileAvatarItemList::OnDisable() {
  if (selectionButton && clickToken_) selectionButton->onClick.Remove(clickToken_);
  clickToken_ = 0;
  LoginManager::OnAvatarSet.Remove(setToken_);
  setToken_ = 0;
}

void ProfileAvatarItemList::OnAvatarSet(int id) {
  if (indiacator) indiacator->SetActive(id == avatarId);
}

}  // namespace ludo
