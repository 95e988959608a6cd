/*
 * Drives one transform's position, angles or scale between two key points from a routine on the
 * component's object. Run() keeps the time and raises the events, while Apply() turns
 * `timeElapsed` into a value per axis and writes it to the target. Enabling starts a pass, a loop
 * starts the next one as a new routine, and disabling stops them by the shared routine name.
 */
#include "client/util/curve_tween.h"

#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace ludo {
namespace {

constexpr const char* kRoutineName = "CurveTween";

float Blend(float a, float z, float f) { return a + (z - a) * f; }

// The map is asked for the game object and the transform is taken from the result; null stays
// null.
Transform* Remap(const CloneMap& map, Transform* transform) {
  return transform ? &map.Map(&transform->gameObject())->transform() : nullptr;
}

}  // namespace

Vec3 CurveTween::KeyPoint::Value(Scope scope, Space space) const {
  if (valReference == nullptr) return valAbsolute;
  switch (scope) {
    case Scope::Position:
      return space == Space::Global ? valReference->position() : valReference->localPosition;
    case Scope::Eulers:
      return space == Space::Global ? valReference->eulerAngles() : valReference->localEulerAngles;
    case Scope::Scale:
      return valReference->localScale;
  }
  return valAbsolute;
}

void CurveTween::StartTween() { StartRoutine(Run(), kRoutineName); }

void CurveTween::EndTween() { StopRoutine(std::string_view(kRoutineName)); }

void CurveTween::OnEnable() {
  if (startOnEnable) StartTween();
}

void CurveTween::OnDisable() { EndTween(); }

void CurveTween::RemapReferences(const CloneMap& map) {
  target = Remap(map, target);
  startPoint.valReference = Remap(map, startPoint.valReference);
  endPoint.valReference = Remap(map, endPoint.valReference);
}

Routine CurveTween::Run() {
  bool waited = false;
  onStart.Invoke();
  timeElapsed = 0;
  // Puts the target on its start value before the delay; with a duration of 0 it takes the end
  // value here already.
  Apply();
  if (initialDleay > 0) {
    co_await WaitSeconds{initialDleay};
    waited = true;
  }
  while (timeElapsed < duration) {
    // Added before applying, so the last step can pass the end: with a duration of 1 and frames of
    // 0.3 seconds, u runs 0.3, 0.6, 0.9, 1.2.
    timeElapsed += Time::deltaTime();
    Apply();
    co_await NextFrame{};
    waited = true;
  }
  // A frame has passed since the last step in the loop, so this reads moving references once more.
  Apply();
  onEnd.Invoke();
  if (loop) {
    if (!waited) co_await NextFrame{};
    StartTween();
  }
}

void CurveTween::Apply() {
  // The fallback is stored, so later calls use it and RemapReferences() maps it like a target set
  // by hand.
  if (target == nullptr) target = &transform();
  const float u = duration > 0 ? timeElapsed / duration : 1.0f;
  // Both ends are read anew on each call, which lets the tween follow references that move.
  const Vec3 from = startPoint.Value(scope, space);
  const Vec3 to = endPoint.Value(scope, space);
  x = Blend(from.x, to.x, xCurve.Evaluate(u));
  y = Blend(from.y, to.y, yCurve.Evaluate(u));
  z = Blend(from.z, to.z, zCurve.Evaluate(u));
  const Vec3 value{x, y, z};
  switch (scope) {
    case Scope::Position:
      if (space == Space::Global) {
        target->SetPosition(value);
      } else {
        target->localPosition = value;
      }
      break;
    case Scope::Eulers:
      if (space == Space::Global) {
        target->SetEulerAngles(value);
      } else {
        target->localEulerAngles = value;
      }
      break;
    case Scope::Scale:
      target->localScale = value;
      break;
  }
}

}  // namespace ludo
