// The board's marks, drawn by code: the star of a safe square and the arrow that points a seat's
// tokens into its home column.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

// A five-pointed star with an outline, on a transparent square picture `pixels` wide.
std::shared_ptr<const RgbaImage> SafeStar(int pixels, Paint fill, Paint outline);

enum class Direction { kRight, kDown, kLeft, kUp };
// A broad arrow pointing `toward`, in `fill` with a white edge.
std::shared_ptr<const RgbaImage> Arrow(int pixels, Direction toward, Paint fill);

}  // namespace ludo::art
