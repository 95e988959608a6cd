/*
 * Drives a property from one value to another with a coroutine on the CommonMono host. Each
 * constructor packs the property write into two callbacks, one for a blended value and one for the
 * exact end, and hands them to Start, which launches Run. Run owns copies of all it needs and
 * shares only the State with the handle, so it works on after the handle is dropped.
 */
#include "client/util/interpolate.h"

#include <utility>

#include "client/util/common_mono.h"
#include "client/util/object_watch.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"

namespace ludo::Interpolate {

AnimationCurve UIGraphicColor::curve;

// Copies share state_, so stopping through one copy stops the interpolation for all of them.
void Interpolator::Stop() {
  if (state_->cr) CommonMono::Stop(state_->cr);
}

void Interpolator::Start(GameObject& object, AnimationCurve curve, float duration, Apply apply,
                         Finish finish) {
  CommonMono* host = CommonMono::instance();
  // Without a host nothing starts: the property is not touched, not even set to the end value, and
  // cr() stays empty.
  if (host == nullptr) return;
  state_->cr = host->StartRoutine(Run(state_, ObjectWatch::Watch(object), std::move(curve),
                                      duration, std::move(apply), std::move(finish)),
                                  "Interpolate");
}

// The parameters are taken by value because the coroutine frame outlives the call to Start.
Routine Interpolator::Run(std::shared_ptr<State> state, std::shared_ptr<const bool> alive,
                          AnimationCurve curve, float duration, Apply apply, Finish finish) {
  double t = 0;
  double last = Time::realtimeSinceStartup();
  // Checked after each resume and before any callback, since the callbacks hold raw pointers into
  // the object.
  while (*alive) {
    // Tested before time is added, so the frame that reaches the duration still applies the curve
    // and the next one finishes. It also keeps a zero duration away from the division below.
    if (!(t < duration)) {
      finish();
      state->cr = {};
      co_return;
    }
    const double now = Time::realtimeSinceStartup();
    t += now - last;
    last = now;
    apply(curve.Evaluate(static_cast<float>(t / duration)));
    co_await NextFrame{};
  }
  state->cr = {};  // the driven object is gone
}

Position::Position(Transform& transform, Vec3 from, Vec3 to, float duration, bool local,
                   std::optional<AnimationCurve> animCurve)
    : curve_(animCurve ? std::move(*animCurve) : AnimationCurve()) {
  // Captures the transform, never this, as the handle may be gone before the routine ends.
  Transform* target = &transform;
  const auto set = [target, local](Vec3 value) {
    if (local) {
      target->localPosition = value;
    } else {
      target->SetPosition(value);
    }
  };
  Start(
      transform.gameObject(), curve_, duration,
      [set, from, to](float v) { set(Vec3::Lerp(from, to, v)); }, [set, to] { set(to); });
}

Scale::Scale(Transform& transform, Vec3 from, Vec3 to, float duration,
             std::optional<AnimationCurve> animCurve)
    : curve_(animCurve ? std::move(*animCurve) : AnimationCurve()) {
  Transform* target = &transform;
  Start(
      transform.gameObject(), curve_, duration,
      [target, from, to](float v) { target->localScale = Vec3::LerpUnclamped(from, to, v); },
      [target, to] { target->localScale = to; });
}

Eulers::Eulers(Transform& transform, Vec3 from, Vec3 to, float duration, bool local) {
  Transform* target = &transform;
  const auto set = [target, local](Vec3 value) {
    if (local) {
      target->localEulerAngles = value;
    } else {
      target->SetEulerAngles(value);
    }
  };
  Start(
      transform.gameObject(), curve_, duration,
      [set, from, to](float v) { set(Vec3::Lerp(from, to, v)); }, [set, to] { set(to); });
}

UIGraphicColor::UIGraphicColor(Graphic& graphic, Color from, Color to, float duration) {
  Graphic* target = &graphic;
  // The shared curve is copied here; changing it later affects only interpolations started
  // afterwards.
  Start(
      graphic.gameObject(), curve, duration,
      [target, from, to](float v) { target->color = Color::Lerp(from, to, v); },
      [target, to] { target->color = to; });
}

}  // namespace ludo::Interpolate
