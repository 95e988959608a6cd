// The engine's colours as the art library's paints, and the pixel size a picture shown over a
// number of canvas units is drawn at.
#pragma once

#include "art/paint.h"
#include "art/pixel_scale.h"
#include "engine/math.h"

namespace ludo {

inline art::Paint ToPaint(Color c) { return {c.r, c.g, c.b, c.a}; }
// Pixels for `units` canvas units on the current display (see art/pixel_scale.h).
inline int ArtPixels(float units) { return art::Pixels(units); }

}  // namespace ludo
