#include "client/portal/menu_manager.h"

#include "client/portal/common_profile.h"
#include "engine/game_object.h"

namespace ludo {

MenuManager* MenuManager::instance_ = nullptr;

void MenuManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void MenuManager::OnActivateMenu(int x) {
  GameObject& self = gameObject();
  const std::size_t count = self.childCount();
  const std::size_t first = gap < 0 ? 0 : static_cast<std::size_t>(gap);
  // Hide first, then show: the screen left behind stops its routines before the new one starts.
  for (std::size_t i = first; i < count; ++i) {
    if (static_cast<int>(i) != x) self.GetChild(i)->SetActive(false);
  }
  if (x >= static_cast<int>(first) && static_cast<std::size_t>(x) < count) self.GetChild(x)->SetActive(true);
  CommonProfile::DisableSidePanel();
}

}  // namespace ludo
