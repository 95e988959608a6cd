// Layout helpers for the portal's screens, so every screen looks alike: positions are canvas units
// from the top-left corner of the screen object (720 wide, kScreenHeight tall), below its heading.
//
//   caption label "<name>Caption" | value label or field "<name>"
//
// Captions and values are separate labels, so a script reads a value as the server sent it.
#pragma once

#include <string>

#include "engine/math.h"

namespace ludo {

class Button;
class GameObject;
class InputField;
class ScrollList;
class Text;

namespace PortalLayout {

inline constexpr float kScreenHeight = 1170;  // the screen area under the top bar
inline constexpr float kContentTop = 90;      // below the heading
inline constexpr float kRowHeight = 60;       // one caption/value row
inline const Color kInk = Color::Rgb(30, 34, 52);
inline const Color kCaptionInk = Color::Rgb(100, 100, 110);

// Places `object` at (x, y) from its parent's top-left corner with size (w, h).
void PlaceAt(GameObject* object, float x, float y, float w, float h);

// A caption and a value label on one row at `y`; returns the value label (empty text).
Text* ValueRow(GameObject& screen, const std::string& name, const std::string& caption, float y);
// A caption and a text field on one row at `y`; returns the field.
InputField* FieldRow(GameObject& screen, const std::string& name, const std::string& caption, float y,
                     bool password = false);
// A label across the screen at `y`.
Text* Note(GameObject& screen, const std::string& name, const std::string& text, float y, float height = 50);
// A button centred across the screen at `y`.
Button* WideButton(GameObject& screen, const std::string& name, const std::string& caption, float y,
                   float width = 420);
// A scrolling list "<name>" from `top` to `bottom`, rows of `rowHeight`.
ScrollList* List(GameObject& screen, const std::string& name, float top, float bottom, float rowHeight);

}  // namespace PortalLayout
}  // namespace ludo
