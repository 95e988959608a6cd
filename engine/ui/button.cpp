/*
 * Raises clicks and shows presses, with one static pointer that keeps at most one button held at a
 * time.
 */
#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace ludo {

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

void Button::SetPressed(bool pressed) {
  // Only a press needs `interactable`; a release still goes through after it is switched off, so
  // the saved colour comes back.
  if (pressed == pressed_ || (pressed && !interactable)) return;
  if (pressed && held_ && held_ != this) held_->SetPressed(false);
  pressed_ = pressed;
  if (pressed) {
    held_ = this;
  } else if (held_ == this) {
    held_ = nullptr;
  }
  Image* image = gameObject().GetComponent<Image>();
  if (!image) return;
  if (pressed) {
    before_ = image->color;
    image->color = {before_.r * 0.75f, before_.g * 0.75f, before_.b * 0.75f, before_.a};
  } else {
    image->color = before_;
  }
}

void Button::ReleaseHeld() {
  if (held_) held_->SetPressed(false);
}

}  // namespace ludo
