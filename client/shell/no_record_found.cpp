/*
 * Registers the enabled notice for the static Show and ties its button handler to the time it is
 * enabled.
 */
#include "client/shell/no_record_found.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

NoRecordFound* NoRecordFound::instance_ = nullptr;

void NoRecordFound::OnEnable() {
  instance_ = this;
  if (okButton) okToken_ = okButton->onClick.Add([this] { OkClick(); });
}

void NoRecordFound::OnDisable() {
  if (instance_ == this) instance_ = nullptr;
  // Without the removal, each new activation would add another handler, and two handlers would
  // flip the side panel twice per press.
  if (okButton && okToken_) okButton->onClick.Remove(okToken_);
  okToken_ = 0;
}

void NoRecordFound::Show() {
  if (!instance_ || !instance_->panel) return;
  if (!instance_->panel->activeSelf()) instance_->panel->SetActive(true);
}

void NoRecordFound::OkClick() {
  if (panel && panel->activeSelf()) panel->SetActive(false);
  if (sidePanel) sidePanel->SetActive(!sidePanel->activeSelf());
}

}  // namespace ludo
