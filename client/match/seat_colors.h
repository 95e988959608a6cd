// The colours the board draws each seat colour in (tokens, bases, home columns, swatches).
#pragma once

#include "client/match/token_color.h"
#include "engine/math.h"

namespace ludo {

inline Color SeatColor(TokenColor color) {
  switch (color) {
    case TokenColor::RED: return Color::Rgb(220, 40, 40);
    case TokenColor::BLUE: return Color::Rgb(30, 110, 220);
    case TokenColor::GREEN: return Color::Rgb(40, 170, 70);
    case TokenColor::YELLOW: return Color::Rgb(245, 200, 20);
  }
  return Color::White();
}

}  // namespace ludo
