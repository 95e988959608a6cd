// Interpolate: move one property of one scene object from a start value to an end value over a
// time, shaped by an easing curve, then leave it exactly at the end value.
//
//   Interpolate::Position move(token.transform(), from, to, 0.2f, false);
//
// Promises, for every member of the family:
//  - The constructor starts the routine on the routine host (CommonMono) and runs its first step
//    before returning: the property shows the start value (the curve at 0) in that frame.
//  - Each following frame adds the real time since the last step to the elapsed time t and sets
//    the property to the blend of from and to by curve(t / duration). Once t has reached the
//    duration, the next frame sets the property exactly to `to` and the routine ends (cr() empty).
//  - A duration of 0 or less sets `to` inside the constructor.
//  - Time is real time, not game time.
//  - Stop() stops the routine where it stands; the property keeps its last value. cr() is not
//    cleared, so isRunning() keeps reporting true after a stop.
//  - A scene change ends the routine where it stands (its host goes with the scene); so does the
//    destruction of the driven object, after which nothing is written to it.
//  - The handle has shared state: copies refer to the same interpolation; dropping them does not
//    stop it.
// Curves: the default has keys (0, 0) and (1, 1) with flat tangents, 3u^2 - 2u^3 in between, the
// end values outside. Position and Eulers blend clamped to 0..1, Scale blends unclamped (a curve
// beyond 1 overshoots), UIGraphicColor blends clamped with one curve shared by all instances.
// Euler angles are blended per component in degrees, without wrapping.
// Main thread only; nothing blocks.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/animation_curve.h"

namespace ludo {

class GameObject;
class Graphic;
class Transform;

namespace Interpolate {

// What every member shares: the routine handle and the routine itself.
class Interpolator {
 public:
  // True while cr() is set.
  bool isRunning() const { return static_cast<bool>(state_->cr); }
  // Stops the routine if cr() is set; the property stays where it was last set.
  void Stop();
  // The routine on the host; empty once it has finished.
  RoutineHandle cr() const { return state_->cr; }

 protected:
  struct State {
    RoutineHandle cr;
  };
  // Sets the property for a curve value.
  using Apply = std::function<void(float curve_value)>;
  using Finish = std::function<void()>;

  Interpolator() : state_(std::make_shared<State>()) {}
  // Starts the routine driving `object` (through `apply`, then `finish` at the end).
  void Start(GameObject& object, AnimationCurve curve, float duration, Apply apply, Finish finish);

 private:
  static Routine Run(std::shared_ptr<State> state, std::shared_ptr<const bool> alive,
                     AnimationCurve curve, float duration, Apply apply, Finish finish);

  std::shared_ptr<State> state_;
};

class Position : public Interpolator {
 public:
  // World position, or the local one when `local` is true; `animCurve` empty: the default curve.
  Position(Transform& transform, Vec3 from, Vec3 to, float duration, bool local = false,
           std::optional<AnimationCurve> animCurve = std::nullopt);
  const AnimationCurve& curve() const { return curve_; }

 private:
  AnimationCurve curve_;
};

class Scale : public Interpolator {
 public:
  // Local scale; `animCurve` empty: the default curve.
  Scale(Transform& transform, Vec3 from, Vec3 to, float duration,
        std::optional<AnimationCurve> animCurve = std::nullopt);
  const AnimationCurve& curve() const { return curve_; }

 private:
  AnimationCurve curve_;
};

class Eulers : public Interpolator {
 public:
  // World rotation angles, or the local ones when `local` is true; always the default curve.
  Eulers(Transform& transform, Vec3 from, Vec3 to, float duration, bool local = false);
  const AnimationCurve& curve() const { return curve_; }

 private:
  AnimationCurve curve_;
};

class UIGraphicColor : public Interpolator {
 public:
  // The colour of `graphic`.
  UIGraphicColor(Graphic& graphic, Color from, Color to, float duration);

  // The curve every colour interpolation uses.
  static AnimationCurve curve;
};

}  // namespace Interpolate
}  // namespace ludo
