/*
 * Draws a sprite if it has one, else the chosen shape, and matches presses to the round shapes by
 * distance. A fill or alpha of 0 draws nothing.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/game_object.h"

namespace ludo {

void Image::Draw(Renderer& renderer) const {
  Rect rect = gameObject().transform().WorldRect();
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0 || color.a <= 0) return;
  // Taken before the fill narrows the rectangle, so a partial circle or ring stays centred on the
  // full one.
  Vec2 center = rect.Center();
  float radius = std::min(rect.width, rect.height) / 2;
  if (sprite && !sprite->empty()) {
    // Only kRect applies the fill to a sprite: 0.25 of a 200 wide rectangle leaves 50.
    if (shape == Shape::kRect && fill < 1) rect.width *= fill;
    renderer.DrawImage(sprite, rect, color);
    return;
  }
  switch (shape) {
    case Shape::kRect:
      rect.width *= fill;
      renderer.FillRect(rect, color);
      break;
    case Shape::kRoundedRect:
      rect.width *= fill;
      renderer.FillRoundedRect(rect, cornerRadius, color);
      break;
    case Shape::kCircle:
      if (fill >= 1) {
        renderer.FillCircle(center, radius, color);
      } else {
        // An inner radius of 0 makes the ring a pie slice.
        renderer.FillRing(center, radius, 0, fill, color);
      }
      break;
    case Shape::kRing:
      renderer.FillRing(center, radius, std::max(0.0f, radius - ringThickness), fill, color);
      break;
  }
}

bool Image::HitTest(Vec2 point) const {
  Rect rect = gameObject().transform().WorldRect();
  // A ring also catches presses in its hole.
  if (shape != Shape::kCircle && shape != Shape::kRing) return rect.Contains(point);
  Vec2 d = point - rect.Center();
  float radius = std::min(rect.width, rect.height) / 2;
  return d.x * d.x + d.y * d.y <= radius * radius;
}

}  // namespace ludo
