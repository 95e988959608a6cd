/*
 * Turns one SDL event at a time into at most one engine input event. Mouse and touch become
 * pointer events in canvas units, keys and text become editing events, and other kinds are
 * ignored. Two things carry over between calls: the finger being followed, and the last mouse
 * position, which wheel events borrow. The return value says only whether to keep running, so an
 * ignored event still returns true.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include "platform/sdl/sdl_renderer.h"

namespace ludo {
namespace {

void PushKey(Input& input, InputEvent::Kind kind) { input.Push({kind, {}, {}}); }

void TranslateKey(const SDL_KeyboardEvent& key, Input& input) {
  if (key.keysym.sym == SDLK_BACKSPACE) {  // held down, it keeps erasing
    PushKey(input, InputEvent::Kind::kBackspace);
    return;
  }
  // Backspace has already returned, so only the keys below lose their auto-repeats.
  if (key.repeat != 0) return;
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: PushKey(input, InputEvent::Kind::kEnter); return;
    case SDLK_TAB: PushKey(input, InputEvent::Kind::kTab); return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: PushKey(input, InputEvent::Kind::kEscape); return;
    default: return;
  }
}

}  // namespace

// A touch at x 0.5 lands at 0.5 * 719 = 359.5, and one at 1.0 lands on 719, the last column.
Vec2 CanvasFromFinger(float x, float y) {
  // SDL's renderer maps a touch to (logical pixel) / (logical size - 1).
  return {x * (SdlRenderer::kCanvasWidth - 1), y * (SdlRenderer::kCanvasHeight - 1)};
}

bool SdlInput::Translate(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT: return event.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return true;
      auto kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kPointerDown : InputEvent::Kind::kPointerUp;
      input.Push({kind, Vec2{static_cast<float>(b.x), static_cast<float>(b.y)}, {}});
      return true;
    }
    case SDL_FINGERDOWN: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID || finger_.has_value()) return true;
      finger_ = f.fingerId;
      input.Push({InputEvent::Kind::kPointerDown, CanvasFromFinger(f.x, f.y), {}});
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return true;
      // Stored even with no button held, because the wheel case reads it.
      mouse_ = Vec2{static_cast<float>(m.x), static_cast<float>(m.y)};
      if (m.state & SDL_BUTTON_LMASK) input.Push({InputEvent::Kind::kPointerMove, mouse_, {}});
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = event.wheel;
      if (w.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports its amounts with the opposite sign, and this undoes it. With y at
      // 1, the vertical delta is 90 normally and -90 when flipped.
      const float flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // A wheel turned away from the member (y > 0) shows what lies above: the content moves down.
      input.Push({InputEvent::Kind::kWheel, mouse_, {},
                  Vec2{-w.preciseX * flip * kWheelStep, w.preciseY * flip * kWheelStep}});
      return true;
    }
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // An empty finger_ compares unequal to every id, so motion is dropped when no finger is
      // followed.
      if (f.touchId == SDL_MOUSE_TOUCHID || finger_ != f.fingerId) return true;
      input.Push({InputEvent::Kind::kPointerMove, CanvasFromFinger(f.x, f.y), {}});
      return true;
    }
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID || finger_ != f.fingerId) return true;
      // Cleared so that the next finger to go down can be followed.
      finger_.reset();
      input.Push({InputEvent::Kind::kPointerUp, CanvasFromFinger(f.x, f.y), {}});
      return true;
    }
    case SDL_TEXTINPUT:
      if (event.text.text[0] != '\0') input.Push({InputEvent::Kind::kText, {}, event.text.text});
      return true;
    case SDL_KEYDOWN: TranslateKey(event.key, input); return true;
    default: return true;
  }
}

}  // namespace ludo
