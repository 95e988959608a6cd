// BoardGraphic: draws the whole cross-shaped board in its object's rectangle: the four coloured
// bases with their slots, the 52 track squares (entry squares in their seat's colour; a star marks
// each of the eight safe squares), the four home columns with an arrow pointing into each, and the
// centre triangles. The marks are pictures drawn by code on the first frame at the board's size. One draw call list per frame; the
// squares themselves are plain objects carrying a Waypoint.
#pragma once

#include <array>
#include <memory>

#include "base/rgba_image.h"
#include "engine/ui/graphic.h"

namespace ludo {

class BoardGraphic : public Graphic {
 public:
  BoardGraphic() { raycastTarget = false; }
  void Draw(Renderer& renderer) const override;

 private:
  struct Marks {
    int pixels = 0;  // the cell size they were drawn for
    std::shared_ptr<const RgbaImage> star, entryStar;
    std::array<std::shared_ptr<const RgbaImage>, 4> arrows;  // one per seat, in its colour
  };
  const Marks& MarksFor(float cell) const;
  mutable Marks marks_;
};

}  // namespace ludo
