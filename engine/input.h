// Input as the engine receives it from the platform: pointer presses in canvas units, keys, text.
// The platform's window (or the automation driver) queues events; the runtime delivers them at the
// start of a frame to the topmost interactable control under the pointer and to the focused text field.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace ludo {

class InputField;
class GameObject;

struct InputEvent {
  // kPointerMove: the pointer moved while pressed. kWheel: a scroll over `position`.
  enum class Kind { kPointerDown, kPointerUp, kText, kBackspace, kEnter, kTab, kEscape, kPointerMove, kWheel };
  Kind kind = Kind::kPointerDown;
  Vec2 position;     // pointer events, canvas units
  std::string text;  // kText, UTF-8
  Vec2 delta;        // kWheel: how far the content under the pointer moves, canvas units (y > 0: down)
};

class Input {
 public:
  void Push(InputEvent event) { queue_.push_back(std::move(event)); }
  void PointerClick(Vec2 position) {
    Push({InputEvent::Kind::kPointerDown, position, {}});
    Push({InputEvent::Kind::kPointerUp, position, {}});
  }
  std::vector<InputEvent> TakeAll() { return std::exchange(queue_, {}); }

  // The focused text field, or null. Focus moves by clicks and by SetFocus.
  InputField* focused() const { return focused_; }
  void SetFocus(InputField* field);
  // The object the last pointer-down landed on, kept to match the pointer-up.
  GameObject* pressed = nullptr;
  // While a press is held: where it began, where the pointer was last, and whether it has moved
  // far enough to be a drag (a drag ends without a click).
  bool held = false;
  Vec2 pressPosition;
  Vec2 lastPosition;
  bool dragging = false;

 private:
  std::vector<InputEvent> queue_;
  InputField* focused_ = nullptr;
};

}  // namespace ludo
