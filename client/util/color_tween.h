// ColorTween: an effect component that walks graphics through a list of key colours, on game
// time.
//
// Promises:
//  - StartTween() starts a tween routine on this component's own object; a second start while one
//    runs adds a second routine. EndTween() stops this component's tween routines. Becoming active
//    starts a tween when `startOnEnable` is set; being switched off ends it.
//  - A pass: wait `initialDleay` seconds when above 0; when `duration` is above 0, spend
//    duration / (keys - 1) seconds (lotDuration) on each pair of neighbouring key colours, each
//    frame adding the frame time and giving the graphics the unclamped blend by
//    timeElapsed / lotDuration; at the end give them the last key colour, raise onEnd, and with
//    `loop` (and a duration above 0) start the next pass.
//  - A single key colour has no segment: the graphics take it at once. A duration of 0 or less
//    gives the last key colour at once and never loops. An empty key list is refused (logged):
//    nothing is coloured and nothing is raised.
//  - Graphics: `target` (none: the graphic on this object) first, then `additionalTargets`; with
//    `alphaOnly` each keeps its own red, green and blue.
//  - A looping pass that took no frame at all starts the next pass in the next frame.
// Main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace ludo {

class ColorTween : public Copyable<ColorTween> {
 public:
  Graphic* target = nullptr;
  std::vector<Graphic*> additionalTargets;
  std::vector<Color> keyColors{Color::White(), Color::White()};
  bool alphaOnly = false;
  Color startColor, endColor, currentColor;
  float initialDleay = 0;
  float duration = 1;
  Event<> onEnd;
  bool loop = false;
  bool startOnEnable = true;
  float timeElapsed = 0;
  float lotDuration = 0;

  void StartTween();
  void EndTween();

  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Run();
  void Give(Color color);
};

}  // namespace ludo
