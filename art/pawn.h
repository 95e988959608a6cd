// A Ludo pawn, drawn by code: a round head on a flared body standing on a disc, in its seat's colour
// with a dark outline, a white halo (so it reads on a square of its own colour) and a soft shadow.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

// A square picture `pixels` wide, the pawn centred in it, transparent around.
std::shared_ptr<const RgbaImage> Pawn(int pixels, Paint body);

}  // namespace ludo::art
