// GiveColor: how the colour tweens colour their graphics.
//
// Promises: `main` first (when present), then every present graphic of `more` in order, takes
// `color`; with `alphaOnly` each keeps its own red, green and blue and takes only the alpha.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace ludo {

inline void GiveColor(Graphic* main, const std::vector<Graphic*>& more, Color color,
                      bool alphaOnly) {
  const auto give = [&](Graphic* graphic) {
    if (graphic == nullptr) return;
    if (alphaOnly) {
      graphic->color.a = color.a;
    } else {
      graphic->color = color;
    }
  };
  give(main);
  for (Graphic* graphic : more) give(graphic);
}

}  // namespace ludo
