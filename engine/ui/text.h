// Text: a label drawing UTF-8 text in its object's rectangle. Labels do not catch presses.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace ludo {

class Text : public Copyable<Text, Graphic> {
 public:
  Text() {
    raycastTarget = false;
    color = Color::Black();
  }
  std::string text;
  float fontSize = 32;
  TextAlign alignment = TextAlign::kCenter;
  bool bold = false;

  void Draw(Renderer& renderer) const override;
};

}  // namespace ludo
