// SdlInput: SDL's events turned into the engine's input events.
//
// Pointer positions come out in canvas units. The mouse needs no arithmetic: the window's renderer has
// a logical size, and SDL's renderer rewrites mouse coordinates into logical units (letterbox
// included, so a press on a black bar lies outside 0..720 x 0..1280 and hits nothing). SDL likewise
// rewrites a touch's normalized position to be relative to the canvas, which CanvasFromFinger scales.
// Only the first finger down is followed until it lifts; mouse events that SDL synthesizes from touches
// (and touches synthesized from the mouse) are dropped, so one press never arrives twice. Only the
// left mouse button presses.
//
// Moves of the held left button or the followed finger become pointer moves; the wheel scrolls
// kWheelStep canvas units a notch at the mouse's last position.
//
// Keys: Backspace (repeating), Return and keypad Enter, Tab, Escape and Android's Back. Text comes
// from SDL_TEXTINPUT, UTF-8.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input.h"
#include "engine/math.h"

union SDL_Event;

namespace ludo {

// A touch position as SDL reports it to a renderer with a logical size (0..1 across the canvas).
Vec2 CanvasFromFinger(float x, float y);

class SdlInput {
 public:
  static constexpr float kWheelStep = 90;

  // Pushes onto `input` what `event` means to the engine. Returns false when the event asks the app
  // to quit (SDL_QUIT, or the window's close button), true otherwise.
  bool Translate(const SDL_Event& event, Input& input);

 private:
  std::optional<std::int64_t> finger_;  // the finger being followed
  Vec2 mouse_;                          // the mouse's last position, canvas units
};

}  // namespace ludo
