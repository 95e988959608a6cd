// Gradient: a colour over a position from 0 to 1, blended linearly between keys; colour and alpha
// keys are separate. Outside the keys the end keys hold. Without keys it is opaque white.
#pragma once

#include <vector>

#include "engine/math.h"

namespace ludo {

class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

  Color Evaluate(float time) const;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace ludo
