// Button: raises onClick when pressed and released over its object while interactable. The object
// needs a raycast graphic (usually an Image) to be hit by the pointer; the automation driver clicks it
// directly. A button that is not interactable shows its graphic dimmed and ignores clicks.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button : public Copyable<Button> {
 public:
  Event<> onClick;
  bool interactable = true;

  // Raises onClick when active, enabled and interactable; returns whether it did.
  bool Click();
};

}  // namespace ludo
