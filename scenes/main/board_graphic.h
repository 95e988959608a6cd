// BoardGraphic: draws the whole cross-shaped board in its object's rectangle: the four coloured
// bases with their slots, the 52 track squares (entry squares in their seat's colour, stars on the
// star squares), the four home columns and the centre triangles. One draw call list per frame; the
// squares themselves are plain objects carrying a Waypoint.
#pragma once

#include "engine/ui/graphic.h"

namespace ludo {

class BoardGraphic : public Graphic {
 public:
  BoardGraphic() { raycastTarget = false; }
  void Draw(Renderer& renderer) const override;
};

}  // namespace ludo
