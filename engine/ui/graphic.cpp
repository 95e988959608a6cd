/*
 * Tests presses against the object's whole world rectangle, whatever is drawn.
 */
#include "engine/ui/graphic.h"

#include "engine/game_object.h"

namespace ludo {

bool Graphic::HitTest(Vec2 point) const { return gameObject().transform().WorldRect().Contains(point); }

}  // namespace ludo
