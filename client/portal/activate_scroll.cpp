/*
 * Binds the header button while enabled and releases it by token on disable, so one click flips
 * the panel once.
 */
#include "client/portal/activate_scroll.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

void ActivateScroll::OnEnable() {
  if (layoutPanelButton) openToken_ = layoutPanelButton->onClick.Add([this] { OnOpen(); });
}

void ActivateScroll::OnDisable() {
  if (layoutPanelButton && openToken_) layoutPanelButton->onClick.Remove(openToken_);
  openToken_ = 0;
}

void ActivateScroll::OnOpen() {
  // Flips the panel's own flag, whatever its parents' state.
  if (panel) panel->SetActive(!panel->activeSelf());
  if (parentObject) parentObject->SetActive(false);
}

}  // namespace ludo
