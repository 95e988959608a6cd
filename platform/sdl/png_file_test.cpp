/*
 * Checks SavePng by drawing a frame offscreen, writing it, loading it back and comparing the
 * bytes, then by giving it pictures and a path it must refuse.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/test_pixels.h"

namespace ludo {
namespace {

// The process id keeps test processes running side by side from sharing a file.
std::string TempPath(const char* name) {
  return "/tmp/ludo_png_test_" + std::to_string(::getpid()) + "_" + name;
}

TEST(PngFileTest, ARenderedFrameSurvivesTheRoundTrip) {
  std::string error;
  auto offscreen = OffscreenRenderer::Create(&error);
  ASSERT_TRUE(offscreen) << error;
  SdlRenderer& renderer = offscreen->renderer();
  renderer.BeginFrame(Color::White());
  renderer.FillRect({100, 200, 50, 50}, Color::Rgb(10, 200, 30));
  renderer.EndFrame();
  RgbaImage frame;
  ASSERT_TRUE(renderer.ReadPixels(&frame));

  const std::string path = TempPath("frame.png");
  ASSERT_TRUE(SavePng(frame, path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // Removed before the assertion, so a failed load leaves no file behind.
  std::remove(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader may choose another pixel layout; converting makes the bytes comparable with the
  // frame's.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);

  RgbaImage back{rgba->w, rgba->h, {}};
  back.pixels.resize(back.ByteSize());
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded, so each starts at a multiple of the pitch.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + rgba->w * 4, back.pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  // (120, 220) lies inside the square covering x 100 to 150 and y 200 to 250.
  EXPECT_PRED3(Near, PixelAt(back, 120, 220), (Pixel{10, 200, 30, 255}), 0);
  EXPECT_PRED3(Near, PixelAt(back, 10, 10), kWhite, 0);
  EXPECT_EQ(back.pixels, frame.pixels);
}

TEST(PngFileTest, RefusesIncompletePicturesAndUnwritablePaths) {
  std::string error;
  EXPECT_FALSE(SavePng(RgbaImage{}, TempPath("empty.png"), &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // A 2 x 2 RGBA picture needs 16 bytes; this one has 3.
  EXPECT_FALSE(SavePng(RgbaImage{2, 2, {1, 2, 3}}, TempPath("short.png"), &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(SavePng(RgbaImage{1, 1, {1, 2, 3, 4}}, "/nonexistent-folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace ludo
