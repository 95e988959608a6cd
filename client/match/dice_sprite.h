// DiceSprite: one dice face of the controller's table: the value and its picture.
#pragma once

#include <memory>

#include "base/rgba_image.h"

namespace ludo {

struct DiceSprite {
  int num = 0;
  std::shared_ptr<const RgbaImage> dice;
};

}  // namespace ludo
