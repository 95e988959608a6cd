// Clipping a subtree to a rectangle, with two graphics that set the renderer's clip as the draw pass
// meets them: ClipBegin on the clipping object limits drawing to that object's rectangle (it is
// drawn before the object's children), ClipEnd on the object's last child lifts the limit again (it
// is drawn after every earlier child's subtree). Neither draws anything nor catches presses. Clips do
// not nest; a subtree with a higher sorting order escapes the clip.
#pragma once

#include "engine/ui/graphic.h"

namespace ludo {

class ClipBegin : public Copyable<ClipBegin, Graphic> {
 public:
  ClipBegin() { raycastTarget = false; }
  void Draw(Renderer& renderer) const override;
};

class ClipEnd : public Copyable<ClipEnd, Graphic> {
 public:
  ClipEnd() { raycastTarget = false; }
  void Draw(Renderer& renderer) const override { renderer.SetClipRect(nullptr); }
};

}  // namespace ludo
