// TokenColorPicker: one row of the colour table: a colour, its picture and the number that stands
// for it in the game server's payloads ("colorIndex").
#pragma once

#include <memory>

#include "client/match/token_color.h"
#include "base/rgba_image.h"

namespace ludo {

struct TokenColorPicker {
  TokenColor color_ = TokenColor::RED;
  std::shared_ptr<const RgbaImage> colorImage;
  int colorIndex = 0;
};

}  // namespace ludo
