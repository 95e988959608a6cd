/*
 * Walks a graphic's colour through keyColors in a named routine, giving each pair of neighbours an
 * equal share of the duration. Enabling can start the routine and disabling stops it by name. At
 * the end it sets the last colour, raises onEnd and may start again.
 */
#include "client/util/color_tween.h"

#include "client/util/graphic_colors.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"

namespace ludo {
namespace {

constexpr const char* kRoutineName = "ColorTween";

}  // namespace

void ColorTween::StartTween() { StartRoutine(Run(), kRoutineName); }

void ColorTween::EndTween() { StopRoutine(std::string_view(kRoutineName)); }

void ColorTween::OnEnable() {
  if (startOnEnable) StartTween();
}

void ColorTween::OnDisable() { EndTween(); }

void ColorTween::RemapReferences(const CloneMap& map) {
  target = map.Map(target);
  for (Graphic*& graphic : additionalTargets) graphic = map.Map(graphic);
}

void ColorTween::Give(Color color) {
  GiveColor(target ? target : gameObject().GetComponent<Graphic>(), additionalTargets, color,
            alphaOnly);
}

Routine ColorTween::Run() {
  bool waited = false;
  if (initialDleay > 0) {
    co_await WaitSeconds{initialDleay};
    waited = true;
  }
  if (keyColors.empty()) {
    Debug::LogWarning("ColorTween on " + gameObject().Path() + " has no key colours");
    co_return;
  }
  if (duration > 0 && keyColors.size() >= 2) {
    // Three colours over 2 s make two legs of 1 s each.
    lotDuration = duration / static_cast<float>(keyColors.size() - 1);
    for (std::size_t k = 1; k < keyColors.size(); ++k) {
      timeElapsed = 0;
      startColor = keyColors[k - 1];
      endColor = keyColors[k];
      while (timeElapsed < lotDuration) {
        // Time is added first, so a leg's last factor can pass 1: steps of 0.4 s in a 1 s leg give
        // 0.4, 0.8 and 1.2. The assignment after the walk lands exactly on the last colour.
        timeElapsed += Time::deltaTime();
        currentColor = Color::LerpUnclamped(startColor, endColor, timeElapsed / lotDuration);
        Give(currentColor);
        co_await NextFrame{};
        waited = true;
      }
    }
    if (keyColors.empty()) co_return;  // emptied by someone while the walk ran
  }
  startColor = currentColor = keyColors.back();
  Give(currentColor);
  onEnd.Invoke();
  if (duration > 0 && loop) {
    // A single key colour without a delay gets here without waiting; the pause keeps a loop from
    // restarting within the same frame.
    if (!waited) co_await NextFrame{};
    StartTween();
  }
}

}  // namespace ludo
