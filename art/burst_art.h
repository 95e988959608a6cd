// The capture burst: a flash where a token has just been captured. Frame `t` (0 the moment of the
// capture, 1 its end) shows an expanding ring and eight rays in `color` around a white core; the
// whole picture grows and fades as `t` goes to 1, and is empty at t = 1.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

std::shared_ptr<const RgbaImage> CaptureBurst(int pixels, float t, Paint color);

}  // namespace ludo::art
