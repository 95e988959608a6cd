// Image: a picture or a drawn shape filling the object's rectangle, tinted by `color`.
//
// Without a picture the shape is drawn in `color`. `fillAmount` (0..1) shows part of it: a rectangle
// fills from the left, a circle or ring fills clockwise from the top (the turn ring uses this).
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "base/rgba_image.h"

namespace ludo {

class Image : public Copyable<Image, Graphic> {
 public:
  enum class Shape { kRect, kRoundedRect, kCircle, kRing };

  std::shared_ptr<const RgbaImage> sprite;
  Shape shape = Shape::kRect;
  float fillAmount = 1;
  float cornerRadius = 16;    // kRoundedRect
  float ringThickness = 8;    // kRing

  void Draw(Renderer& renderer) const override;
  bool HitTest(Vec2 point) const override;
};

}  // namespace ludo
