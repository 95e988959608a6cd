// BoardGraphic: draws the whole cross-shaped board in its object's rectangle: the four coloured
// bases with their slots, the 52 track squares (entry squares in their seat's colour; a star marks
// each of the eight safe squares), the four home columns with an arrow pointing into each, and the
// centre triangles. All of it is drawn once into one picture at the board's pixel size (on the first
// frame, and again if that size changes) and copied each frame. One draw call list per frame; the
// squares themselves are plain objects carrying a Waypoint.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "engine/ui/graphic.h"

namespace ludo {

class BoardGraphic : public Graphic {
 public:
  BoardGraphic() { raycastTarget = false; }
  void Draw(Renderer& renderer) const override;

 private:
  // The board drawn once at its size in pixels (anti-aliased, by art/), then copied every frame.
  mutable std::shared_ptr<const RgbaImage> picture_;
  mutable int pixels_ = 0;
};

}  // namespace ludo
