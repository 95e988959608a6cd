/*
 * Feeds hand-built SDL events to an SdlInput and checks which engine events come out, in what
 * order and at what positions. Small helpers build the mouse button, finger and key events; the
 * tests fill in the other kinds themselves. Feed expects Translate to return true, so the quit and
 * close events are passed to Translate directly.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace ludo {
namespace {

using Kind = InputEvent::Kind;

// Writes the `button` member of the union, so it suits button events only, not motion or wheel.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

// Passing SDL_MOUSE_TOUCHID as `touch` makes the event look like SDL's copy of a mouse press.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero `repeat` marks the auto-repeat of a held key.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Translates the events in order and returns what they queued. The translator lives as long as
  // the test, so a followed finger and the mouse position carry over from one call to the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) EXPECT_TRUE(translator_.Translate(e, input_));
    return input_.TakeAll();
  }
  SdlInput translator_;
  Input input_;
};

TEST_F(SdlInputTest, LeftMouseButtonPressesAtItsLogicalPosition) {
  auto events = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 360, 640), Mouse(SDL_MOUSEBUTTONUP, 361, 642),
                      Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)});
  // Three events go in and two come out, because the right button is ignored.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::kPointerDown);
  EXPECT_EQ(events[0].position, (Vec2{360, 640}));
  EXPECT_EQ(events[1].kind, Kind::kPointerUp);
  EXPECT_EQ(events[1].position, (Vec2{361, 642}));
}

TEST_F(SdlInputTest, HeldMovesDragAndTheWheelScrollsWhereTheMouseIs) {
  SDL_Event idle{};
  idle.type = SDL_MOUSEMOTION;
  idle.motion.x = 100;
  idle.motion.y = 200;
  // Copied from `idle`, so x stays 100 while y becomes 260.
  SDL_Event held = idle;
  held.motion.y = 260;
  held.motion.state = SDL_BUTTON_LMASK;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1;
  SDL_Event flipped = wheel;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  auto events = Feed({idle, held, wheel, flipped});
  ASSERT_EQ(events.size(), 3u) << "a move without the button held is not a drag";
  EXPECT_EQ(events[0].kind, Kind::kPointerMove);
  EXPECT_EQ(events[0].position, (Vec2{100, 260}));
  EXPECT_EQ(events[1].kind, Kind::kWheel);
  // The wheel event is given no position; this one comes from the held move before it.
  EXPECT_EQ(events[1].position, (Vec2{100, 260}));
  EXPECT_FLOAT_EQ(events[1].delta.y, SdlInput::kWheelStep) << "turned away from the member: content moves down";
  EXPECT_FLOAT_EQ(events[2].delta.y, -SdlInput::kWheelStep);
}

TEST_F(SdlInputTest, FollowsTheFirstFingerOnlyAndDropsSynthesizedTwins) {
  auto events = Feed({
      Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
      Mouse(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),  // SDL's copy of the touch
      Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),                                     // a second finger
      Finger(SDL_FINGERUP, 8, 0.9f, 0.9f),
      Finger(SDL_FINGERUP, 7, 0.0f, 1.0f),
      Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),  // the mouse's copy as a touch
  });
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::kPointerDown);
  // 0.5 * 719 = 359.5 and 0.25 * 1279 = 319.75.
  EXPECT_NEAR(events[0].position.x, 359.5f, 0.01f);
  EXPECT_NEAR(events[0].position.y, 319.75f, 0.01f);
  EXPECT_EQ(events[1].kind, Kind::kPointerUp);
  // This is finger 7 lifting at (0, 1); finger 8 lifting before it produced nothing and did not
  // end the press.
  EXPECT_EQ(events[1].position, (Vec2{0, 1279}));

  // After the first finger lifted, the next one is followed.
  events = Feed({Finger(SDL_FINGERDOWN, 9, 1, 0)});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].position, (Vec2{719, 0}));
}

TEST_F(SdlInputTest, TextAndEditingKeys) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two escaped bytes are one accented letter in UTF-8 and must come through unchanged.
  SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
  auto events = Feed({text, Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE, 1), Key(SDLK_RETURN), Key(SDLK_RETURN, 1),
                      Key(SDLK_KP_ENTER), Key(SDLK_TAB), Key(SDLK_ESCAPE), Key(SDLK_AC_BACK), Key(SDLK_a)});
  std::vector<Kind> kinds;
  for (const auto& e : events) kinds.push_back(e.kind);
  // Ten events give eight kinds: the repeated Return and the letter key drop out, while the
  // repeated Backspace stays. Keypad Enter is the second kEnter and Android's Back the second
  // kEscape.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kText, Kind::kBackspace, Kind::kBackspace, Kind::kEnter, Kind::kEnter,
                                      Kind::kTab, Kind::kEscape, Kind::kEscape}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].text, "h\xC3\xA9");
}

TEST_F(SdlInputTest, QuitAndWindowCloseEndTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(translator_.Translate(quit, input_));
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(translator_.Translate(close, input_));
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // Window events other than close keep the app running.
  EXPECT_TRUE(translator_.Translate(resized, input_));
  // None of the three events may leave input behind, not even the two that ask to quit.
  EXPECT_TRUE(input_.TakeAll().empty());
}

}  // namespace
}  // namespace ludo
