/*
 * Stacks the children in child order; an inactive one takes no slot, so with the defaults centres
 * fall at 40, 110, 180.
 */
#include "scenes/main/vertical_stack.h"

#include "engine/game_object.h"

namespace ludo {

void VerticalStack::Layout() {
  float y = top;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Transform& t = child->transform();
    t.anchorMin = t.anchorMax = {0.5f, 0};
    t.localPosition = {0, y, t.localPosition.z};
    y += spacing;
  }
}

}  // namespace ludo
