// Button: raises onClick when pressed and released over its object while interactable. The object
// needs a raycast graphic (usually an Image) to be hit by the pointer; the automation driver clicks it
// directly. A button that is not interactable ignores clicks. While the pointer holds it down, an
// interactable button shows it: the Image on its object is drawn a quarter darker, and its colour is
// put back on release (or when the button is disabled).
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace ludo {

class Button : public Copyable<Button> {
 public:
  Event<> onClick;
  bool interactable = true;

  // Raises onClick when active, enabled and interactable; returns whether it did.
  bool Click();
  // The press feedback, set by the pointer dispatch; refused (false) on a button that is not
  // interactable.
  void SetPressed(bool pressed);
  bool pressed() const { return pressed_; }
  // Ends the feedback of the button held down now, if any (a button being disabled or destroyed
  // ends its own, so this never reaches a freed button).
  static void ReleaseHeld();

 protected:
  void OnDisable() override { SetPressed(false); }

 private:
  static inline Button* held_ = nullptr;
  bool pressed_ = false;
  Color before_{};  // the Image's colour before the press
};

}  // namespace ludo
