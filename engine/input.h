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
  enum class Kind { kPointerDown, kPointerUp, kText, kBackspace, kEnter, kTab, kEscape };
  Kind kind = Kind::kPointerDown;
  Vec2 position;     // pointer events, canvas units
  std::string text;  // kText, UTF-8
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

 private:
  std::vector<InputEvent> queue_;
  InputField* focused_ = nullptr;
};

}  // namespace ludo
