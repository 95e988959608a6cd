// The rank badge of the result list: a medal (gold, silver, bronze for places 1..3, a plain blue
// disc below) with a ribbon; the place number is written over it by the list as text.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

// The medal colour of `place` (1 gold, 2 silver, 3 bronze, other: steel blue).
Paint MedalColor(int place);
std::shared_ptr<const RgbaImage> RankBadge(int pixels, int place);
// A soft round glow of `color` fading to nothing at the edge (the pulse behind the turn seat).
std::shared_ptr<const RgbaImage> Glow(int pixels, Paint color);

}  // namespace ludo::art

namespace ludo::art {
// A panel: a rounded rectangle `pixels_wide` x `pixels_high` in `fill`, lighter at the top, with a
// thin light rim; corners of `radius` pixels.
std::shared_ptr<const RgbaImage> PanelPicture(int pixels_wide, int pixels_high, float radius, Paint fill);
}  // namespace ludo::art
