// Delivers a frame's input events: a press and release over the same topmost raycast target clicks
// the nearest Button at or above it and focuses the nearest InputField; text and keys go to the
// focused field.
#pragma once

#include <vector>

#include "engine/input.h"

namespace ludo {

class Runtime;
class GameObject;

void DispatchInput(Runtime& runtime, const std::vector<InputEvent>& events);

// The topmost active object whose raycast graphic contains `point`, in the current or persistent
// scene; null when none.
GameObject* HitTest(Runtime& runtime, Vec2 point);

}  // namespace ludo
