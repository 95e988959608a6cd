// Dice pictures drawn by code: a white rounded cube face with a bevel and real pips; the idle dice
// (a cube seen from a corner, so it reads as "a dice to roll" and never as a rolled value); and the
// tumbling frames of a roll (a face turned by an angle, with its corners clipped by nothing).
#pragma once

#include <memory>

#include "base/rgba_image.h"

namespace ludo::art {

// The face showing `value` (1..6), a square picture `pixels` wide. Values outside are clamped.
std::shared_ptr<const RgbaImage> DiceFace(int pixels, int value);
// The dice before it is rolled: a cube seen from a corner, three faces (one, two, three pips) small.
std::shared_ptr<const RgbaImage> IdleDice(int pixels);
// The face `value` turned by `degrees` clockwise and drawn a little smaller, so it fits its square.
std::shared_ptr<const RgbaImage> TumblingFace(int pixels, int value, float degrees);

// The pip centres of `value` on a unit face, for the drawing and its tests.
int PipCount(int value);

}  // namespace ludo::art
