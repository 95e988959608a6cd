// The dice faces, drawn by code: a white rounded square with its pips as dark circles, one picture for
// each value 1..6, and the default face shown at the start of a turn (a single gold pip).
#pragma once

#include <memory>
#include <vector>

#include "client/match/dice_sprite.h"
#include "base/rgba_image.h"

namespace ludo {

// The six faces, num 1..6 in order, `size` pixels square.
std::vector<DiceSprite> MakeDiceFaces(int size = 96);
std::shared_ptr<const RgbaImage> MakeDefaultDiceFace(int size = 96);

}  // namespace ludo
