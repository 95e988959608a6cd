// AnimationCurve: a value over time from Hermite keys. Outside the keys the end values hold.
// The default curve eases in and out from (0, 0) to (1, 1): 3u^2 - 2u^3.
#pragma once

#include <vector>

namespace ludo {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() : AnimationCurve(EaseInOut(0, 0, 1, 1)) {}
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace ludo
