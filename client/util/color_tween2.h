// ColorTween2: an effect component that colours graphics along a colour gradient, on game time.
//
// Promises:
//  - StartTween(), EndTween() and the start on becoming active behave as in ColorTween.
//  - A pass: wait `initialDleay` seconds when above 0; when `duration` is above 0, each frame
//    while timeElapsed < duration give the graphics the gradient at timeElapsed / duration, then
//    add the frame time and wait (so the first frame shows the gradient's start); at the end give
//    them the gradient at 1, raise onEnd, and with `loop` (and a duration above 0) start the next
//    pass.
//  - Graphics and `alphaOnly` as in ColorTween.
// Main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"

namespace ludo {

class ColorTween2 : public Copyable<ColorTween2> {
 public:
  Graphic* target = nullptr;
  std::vector<Graphic*> additionalTargets;
  Gradient gradient;
  bool alphaOnly = false;
  float initialDleay = 0;
  float duration = 1;
  Event<> onEnd;
  bool loop = false;
  bool startOnEnable = true;
  float timeElapsed = 0;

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
