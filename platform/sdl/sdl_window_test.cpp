// A real window: needs a display, e.g. `xvfb-run -a`.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "platform/sdl/test_pixels.h"

namespace ludo {
namespace {

// Skips the test without a display; otherwise opens `window` or fails with SDL's reason.
#define OPEN_WINDOW(window, options)                                   \
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY"; \
  std::string error;                                                   \
  auto window = SdlWindow::Open(options, &error);                      \
  ASSERT_TRUE(window) << error

// Under AddressSanitizer the window uses the software renderer: Mesa's OpenGL driver leaks a little
// and is unloaded before exit, so LeakSanitizer cannot even name it for a suppression.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSoftwareOnly = true;
#else
constexpr bool kSoftwareOnly = false;
#endif

TEST(SdlWindowTest, DrawsAFrameThatReadsBackScaledToTheWindow) {
  SdlWindowOptions options;
  options.software = kSoftwareOnly;
  OPEN_WINDOW(window, options);
  std::cout << "renderer: " << window->renderer_name() << (window->vsync() ? " with vsync" : "") << "\n";
  Input input;
  EXPECT_TRUE(window->PumpEvents(input));

  SdlRenderer& renderer = window->renderer();
  renderer.BeginFrame(Color::Rgb(20, 30, 40));
  renderer.FillRect({0, 0, 360, 640}, Color::Rgb(255, 0, 0));  // the top-left quarter
  renderer.DrawText("Ludo League", {0, 900, 720, 200}, 60, Color::White(), TextAlign::kCenter, true);
  renderer.EndFrame();
  RgbaImage frame;
  ASSERT_TRUE(renderer.ReadPixels(&frame));
  window->Present();
  RgbaImage after_present;
  EXPECT_FALSE(renderer.ReadPixels(&after_present));

  ASSERT_EQ(frame.width, 450);
  ASSERT_EQ(frame.height, 800);
  EXPECT_NEAR(renderer.pixels_per_unit(), 450.0f / 720, 1e-4f);
  EXPECT_PRED3(Near, PixelAt(frame, 100, 100), (Pixel{255, 0, 0, 255}), 2);
  EXPECT_PRED3(Near, PixelAt(frame, 300, 300), (Pixel{20, 30, 40, 255}), 2);
  int bright = 0;
  for (int y = 560; y < 690; ++y) {
    for (int x = 0; x < 450; ++x) bright += PixelAt(frame, x, y).r > 200 ? 1 : 0;
  }
  EXPECT_GT(bright, 300) << "the title's white glyphs";
}

TEST(SdlWindowTest, MapsMouseAndTouchIntoTheLetterboxedCanvas) {
  // 900 x 800: the canvas is 450 x 800 in the middle, 225 pixels of black bar either side.
  OPEN_WINDOW(window, (SdlWindowOptions{900, 800, "Ludo League test", true}));
  EXPECT_EQ(window->renderer_name(), "software");
  EXPECT_FALSE(window->vsync()) << "SDL's software renderer never waits for the display";
  Input input;
  window->PumpEvents(input);
  input.TakeAll();

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(window->sdl_window());
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 450;
  press.button.y = 400;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.touchId = 1;
  touch.tfinger.fingerId = 1;
  touch.tfinger.x = 0.25f;  // the left edge of the canvas
  touch.tfinger.y = 0.5f;
  ASSERT_EQ(SDL_PushEvent(&touch), 1);
  EXPECT_TRUE(window->PumpEvents(input));

  std::vector<InputEvent> pointers;
  for (InputEvent& e : input.TakeAll()) {
    if (e.kind == InputEvent::Kind::kPointerDown) pointers.push_back(e);
  }
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_NEAR(pointers[0].position.x, 360, 1.5f);
  EXPECT_NEAR(pointers[0].position.y, 640, 1.5f);
  EXPECT_NEAR(pointers[1].position.x, 0, 1.5f);
  EXPECT_NEAR(pointers[1].position.y, 640, 1.5f);

  window->renderer().BeginFrame(Color::White());
  window->renderer().EndFrame();
  RgbaImage frame;
  ASSERT_TRUE(window->renderer().ReadPixels(&frame));
  EXPECT_EQ(frame.width, 450);
  EXPECT_EQ(frame.height, 800);
  EXPECT_PRED3(Near, PixelAt(frame, 0, 0), kWhite, 0);
  EXPECT_PRED3(Near, PixelAt(frame, 449, 799), kWhite, 0);
  window->Present();
}

TEST(SdlWindowTest, FitScreenOpensPhoneShapedAtNinetyPercentOfTheScreenHeight) {
  SdlWindowOptions options;
  options.software = true;
  options.fit_screen = true;
  OPEN_WINDOW(window, options);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl_window(), &w, &h);
  EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16.0, 0.01) << w << " x " << h;
  EXPECT_LE(h, usable.h * 9 / 10);
  EXPECT_LE(w, usable.w * 9 / 10);
  // As tall as the screen allows: 90 % of its height unless its width is the limit.
  if (usable.h * 9 / 10 * 9 / 16 <= usable.w * 9 / 10) {
    EXPECT_EQ(h, usable.h * 9 / 10);
  }
  EXPECT_TRUE(SDL_GetWindowFlags(window->sdl_window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_GT(window->pixels_per_unit(), 0.0f);
  EXPECT_NEAR(window->pixels_per_unit(), static_cast<float>(h) / 1280.0f, 0.01f);
}

}  // namespace
}  // namespace ludo
