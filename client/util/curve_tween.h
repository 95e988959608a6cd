// CurveTween: an effect component that moves, turns or scales an object between two key points
// along three per-axis curves, on game time.
//
// Promises:
//  - StartTween() starts a tween routine on this component's own object; a second start while one
//    runs adds a second routine. EndTween() stops this component's tween routines. Becoming active
//    starts a tween when `startOnEnable` is set; being switched off ends it.
//  - A pass: raise onStart, set timeElapsed to 0 and apply; wait `initialDleay` seconds when above
//    0; then each frame while timeElapsed < duration add the frame time, apply, and wait for the
//    next frame; finally apply once more, raise onEnd, and with `loop` start the next pass.
//  - Applying: for each axis, the unclamped blend of the key points' values (for the current scope
//    and space) by that axis's curve at timeElapsed / duration (taken as 1 when duration is 0 or
//    less), stored in x, y, z and written to the target: Position to the world (Global) or local
//    (Local) position, Eulers to the world or local angles, Scale to the local scale.
//  - A key point with a reference reads that object's value at the moment of use, so the tween can
//    follow a moving object and ends exactly on its value.
//  - A looping pass that took no frame at all (no delay, no duration) starts the next pass in the
//    next frame, so a loop never recurses within one frame.
// Main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/animation_curve.h"

namespace ludo {

class Transform;

class CurveTween : public Copyable<CurveTween> {
 public:
  enum class Scope { Position = 0, Eulers = 1, Scale = 2 };
  enum class Space { Local = 0, Global = 1 };

  struct KeyPoint {
    Vec3 valAbsolute;
    Transform* valReference = nullptr;
    // The reference's value for `scope` and `space` when set (scale is always local), otherwise
    // valAbsolute.
    Vec3 Value(Scope scope, Space space) const;
  };

  Transform* target = nullptr;  // none: this component's own object (filled in on first use)
  Scope scope = Scope::Position;
  Space space = Space::Local;
  AnimationCurve xCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve yCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve zCurve = AnimationCurve::Linear(0, 0, 1, 1);
  KeyPoint startPoint;
  KeyPoint endPoint;
  float initialDleay = 0;
  float duration = 1;
  Event<> onStart;
  Event<> onEnd;
  bool loop = false;
  bool startOnEnable = true;
  float timeElapsed = 0;
  float x = 0, y = 0, z = 0;

  void StartTween();
  void EndTween();

  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Run();
  void Apply();
};

}  // namespace ludo
