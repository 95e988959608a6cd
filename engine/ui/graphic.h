// Graphic: a component that draws its object's rectangle. The render pass visits active objects
// parent first, children in order, and calls Draw on each enabled graphic; later draws cover earlier.
// A graphic with `raycastTarget` catches pointer presses over its rectangle (so a panel covers the
// buttons beneath it).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace ludo {

class Graphic : public Component {
 public:
  Graphic() { draws_ = true; }
  Graphic(const Graphic&) = default;

  Color color = Color::White();
  bool raycastTarget = true;

  virtual void Draw(Renderer& renderer) const = 0;
  // Whether a press at `point` (canvas units) lands on this graphic.
  virtual bool HitTest(Vec2 point) const;
};

}  // namespace ludo
