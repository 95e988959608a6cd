// Small builders for the screens' common widgets, so every scene design looks alike: the theme's
// colours, a screen root, panels, labels, buttons with a caption, and text fields.
#pragma once

#include <string>

#include "engine/math.h"

namespace ludo {

class Button;
class GameObject;
class InputField;
class Text;

namespace Theme {
inline const Color kBackground = Color::Rgb(24, 32, 64);
inline const Color kPanel = Color::Rgb(245, 240, 230);
inline const Color kAccent = Color::Rgb(242, 169, 0);
inline const Color kButton = Color::Rgb(46, 125, 50);
inline const Color kButtonText = Color::White();
inline const Color kTitle = Color::White();
inline const Color kMuted = Color::Rgb(120, 120, 120);
}  // namespace Theme

// A root object filling the canvas with the background colour.
GameObject* MakeScreen(const std::string& name, Color background = Theme::kBackground);
// A rounded panel centred at `anchor` of `parent` with `size`.
GameObject* MakePanel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Color color = Theme::kPanel);
// A label filling an object placed at `anchor` with `size`.
Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
                float font_size = 32, Color color = Theme::kTitle);
// A rounded button with a centred caption (its child "Text").
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size,
                   Color color = Theme::kButton);
// A white text field with a placeholder.
InputField* MakeField(GameObject* parent, const std::string& name, const std::string& placeholder, Vec2 anchor,
                      Vec2 size, bool password = false);

}  // namespace ludo
