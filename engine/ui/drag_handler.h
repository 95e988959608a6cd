// DragHandler: what a component implements to be dragged and wheel-scrolled (a scrolling list).
//
// Input dispatch looks for the nearest DragHandler at or above the object a press landed on: once the
// held pointer has moved more than kDragThreshold from where it was pressed, every further move is a
// drag of that handler, and the release clicks nothing. A wheel turn goes to the nearest handler at
// or above the object under the pointer. The handler is looked up again for each event, so nothing
// keeps a pointer to it between frames.
#pragma once

#include "engine/math.h"

namespace ludo {

class DragHandler {
 public:
  static constexpr float kDragThreshold = 12;  // canvas units

  virtual ~DragHandler() = default;
  // The pointer moved by `delta` (canvas units) while dragging this handler.
  virtual void OnDrag(Vec2 delta) = 0;
  // A drag of this handler ended (the pointer was released).
  virtual void OnEndDrag() {}
  // A wheel turn over this handler: move the content by `delta` (canvas units, y > 0: down).
  virtual void OnScroll(Vec2 delta) = 0;
};

}  // namespace ludo
