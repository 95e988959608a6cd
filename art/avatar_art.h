// The members' avatar faces, drawn by code: the four looks offered at registration (avatar ids 1..4)
// and a neutral figure for a seat without one (id 0, the computer and unnamed seats).
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

struct AvatarLook {
  Paint skin;
  Paint hair;
};

// The look of avatar `id` (1..4); any other id gives look 1.
AvatarLook AvatarLookOf(int id);
// A round portrait of avatar `id` on a disc of `backdrop`, `pixels` wide; id 0 (or an unknown id) is
// a neutral silhouette.
std::shared_ptr<const RgbaImage> AvatarPortrait(int pixels, int id, Paint backdrop);

}  // namespace ludo::art
