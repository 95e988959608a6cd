/*
 * Passes the object's world rectangle to the renderer as its clip.
 */
#include "engine/ui/clip_rect.h"

#include "engine/game_object.h"

namespace ludo {

void ClipBegin::Draw(Renderer& renderer) const {
  const Rect rect = gameObject().transform().WorldRect();
  renderer.SetClipRect(&rect);
}

}  // namespace ludo
