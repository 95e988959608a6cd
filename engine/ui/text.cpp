/*
 * Draws the label within its object's world rectangle, skipping empty or fully transparent text.
 */
#include "engine/ui/text.h"

#include "engine/game_object.h"

namespace ludo {

void Text::Draw(Renderer& renderer) const {
  if (text.empty() || color.a <= 0) return;
  renderer.DrawText(text, gameObject().transform().WorldRect(), fontSize, color, alignment, bold);
}

}  // namespace ludo
