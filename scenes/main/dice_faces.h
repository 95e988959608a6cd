// The dice pictures, drawn by code (art/dice_art.h) at the dice's size on this display: one face for
// each value 1..6, the idle dice shown at the start of each turn (a cube seen from a corner, never a
// rolled value), and the tumbling frames a roll shows.
#pragma once

#include <memory>
#include <vector>

#include "client/match/dice_sprite.h"
#include "base/rgba_image.h"

namespace ludo {

// Canvas units the dice is shown at in a seat panel.
inline constexpr float kDiceUnits = 84;

// The six faces, num 1..6 in order, `size` pixels square (0: the dice's size on this display). The same
// pictures on every call for a size.
std::vector<DiceSprite> MakeDiceFaces(int size = 0);
std::shared_ptr<const RgbaImage> MakeDefaultDiceFace(int size = 0);
// Tumbling frames: `frames` turned pictures of each face, [value - 1][frame], the turn growing.
std::vector<std::vector<std::shared_ptr<const RgbaImage>>> MakeTumbleFrames(int frames, int size = 0);

}  // namespace ludo
