/*
 * Colours graphics from a gradient in a routine on the component's own object: each step samples
 * the gradient at the elapsed share of the duration and hands that colour to the main and
 * additional targets, and disabling stops the routine by its shared name.
 */
#include "client/util/color_tween2.h"

#include "client/util/graphic_colors.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"

namespace ludo {
namespace {

constexpr const char* kRoutineName = "ColorTween2";

}  // namespace

void ColorTween2::StartTween() { StartRoutine(Run(), kRoutineName); }

void ColorTween2::EndTween() { StopRoutine(std::string_view(kRoutineName)); }

void ColorTween2::OnEnable() {
  if (startOnEnable) StartTween();
}

void ColorTween2::OnDisable() { EndTween(); }

void ColorTween2::RemapReferences(const CloneMap& map) {
  target = map.Map(target);
  for (Graphic*& graphic : additionalTargets) graphic = map.Map(graphic);
}

void ColorTween2::Give(Color color) {
  GiveColor(target ? target : gameObject().GetComponent<Graphic>(), additionalTargets, color,
            alphaOnly);
}

Routine ColorTween2::Run() {
  bool waited = false;
  if (initialDleay > 0) {
    co_await WaitSeconds{initialDleay};
    waited = true;
  }
  if (duration > 0) {
    timeElapsed = 0;
    while (timeElapsed < duration) {
      Give(gradient.Evaluate(timeElapsed / duration));
      // Added after sampling, so a frame's time shows one frame later; the value at 1 comes from
      // the call after the loop.
      timeElapsed += Time::deltaTime();
      co_await NextFrame{};
      waited = true;
    }
  }
  Give(gradient.Evaluate(1));
  onEnd.Invoke();
  if (duration > 0 && loop) {
    if (!waited) co_await NextFrame{};
    // The next pass is a new routine, so it waits `initialDleay` again.
    StartTween();
  }
}

}  // namespace ludo
