// The shared drawing code, checked pixel by pixel through the offscreen renderer.
#include "platform/sdl/sdl_renderer.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/test_pixels.h"

namespace ludo {
namespace {

// The hole and outside samples in the first test repeat 360 and 700 as literals, so they have to
// move along with this point.
constexpr Vec2 kRingCenter{360, 700};
constexpr float kRingMiddle = 125;  // between the inner 100 and the outer 150

// A point in the middle of the ring's band, `degrees` clockwise from the top.
Pixel RingAt(const RgbaImage& image, float degrees) {
  // Sine for x and minus cosine for y put 0 degrees at the top and turn clockwise on a canvas
  // whose y grows downwards: 90 degrees gives (485, 700), 180 gives (360, 825).
  float a = degrees * std::numbers::pi_v<float> / 180;
  return PixelAt(image, static_cast<int>(std::lround(kRingCenter.x + kRingMiddle * std::sin(a))),
                 static_cast<int>(std::lround(kRingCenter.y - kRingMiddle * std::cos(a))));
}

// Starts inverted, so the first Add() sets all four edges at once; while `count` is 0 the edges
// mean nothing. The edges are inclusive: ink in rows 10 to 12 gives bottom - top = 2.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    ++count;
  }
};

// The dark pixels of `image`, inside and outside `rect` widened by `margin`.
struct DarkPixels {
  Box inside;
  int outside = 0;
};

// Scans the whole image, comparing pixels with `rect` directly, which works because the offscreen
// image has one pixel per canvas unit. The right and bottom limits are exclusive: x 100 with width
// 520 and no margin accepts columns 100 to 619. An empty `rect` without margin contains nothing,
// so all dark pixels then count as outside.
DarkPixels FindDark(const RgbaImage& image, const Rect& rect, int margin) {
  DarkPixels found;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!Dark(PixelAt(image, x, y))) continue;
      bool in = x >= rect.x - margin && x < rect.x + rect.width + margin && y >= rect.y - margin &&
                y < rect.y + rect.height + margin;
      if (in) {
        found.inside.Add(x, y);
      } else {
        ++found.outside;
      }
    }
  }
  return found;
}

// Each test gets a new fixture and so its own renderer, with empty caches and no finished frame;
// the cache counts and the read-back test depend on that.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    offscreen_ = OffscreenRenderer::Create(&error);
    // A fatal failure in SetUp keeps the test body from running, so renderer() is not reached with
    // a null `offscreen_`.
    ASSERT_TRUE(offscreen_) << error;
  }

  SdlRenderer& renderer() { return offscreen_->renderer(); }

  // Closes the frame a test opened with BeginFrame and copies it out. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value, so the test carries on after
  // a failed read.
  RgbaImage Finish() {
    renderer().EndFrame();
    RgbaImage image;
    EXPECT_TRUE(renderer().ReadPixels(&image));
    return image;
  }

  std::unique_ptr<OffscreenRenderer> offscreen_;
};

TEST_F(SdlRendererTest, DrawsShapesAndTextWhereTheCanvasSays) {
  const Rect text_rect{100, 1000, 520, 100};
  renderer().BeginFrame(Color::White());
  renderer().FillRect({50, 50, 200, 100}, Color::Rgb(255, 0, 0));
  renderer().FillCircle({500, 200}, 80, Color::Rgb(0, 0, 255));
  renderer().FillRing(kRingCenter, 150, 100, 0.5f, Color::Rgb(0, 255, 0));
  renderer().DrawText("Lobby", text_rect, 48, Color::Black(), TextAlign::kCenter, false);
  RgbaImage image = Finish();

  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);
  EXPECT_PRED2(Close, PixelAt(image, 150, 100), kRed);
  EXPECT_PRED2(Close, PixelAt(image, 52, 52), kRed);
  EXPECT_PRED2(Close, PixelAt(image, 260, 100), kWhite);
  EXPECT_PRED2(Close, PixelAt(image, 500, 200), kBlue);
  // Four pixels inside and four outside the radius of 80, which leaves room for the circle being a
  // polygon with a rasterized edge.
  EXPECT_PRED2(Close, PixelAt(image, 500 + 76, 200), kBlue);
  EXPECT_PRED2(Close, PixelAt(image, 500 + 84, 200), kWhite);

  // Clockwise from the top over half a turn: the right half is filled, the left half and the hole
  // are not.
  for (float degrees : {10.0f, 45.0f, 90.0f, 135.0f, 170.0f}) {
    // The samples stay at least 10 degrees from both ends of the arc, about 22 pixels at radius
    // 125, so they don't land on its straight edges.
    EXPECT_PRED2(Close, RingAt(image, degrees), kGreen) << degrees << " degrees";
  }
  for (float degrees : {190.0f, 225.0f, 270.0f, 315.0f, 350.0f}) {
    EXPECT_PRED2(Close, RingAt(image, degrees), kWhite) << degrees << " degrees";
  }
  EXPECT_PRED2(Close, PixelAt(image, 360 + 90, 700), kWhite);  // inside the inner radius
  EXPECT_PRED2(Close, PixelAt(image, 360 + 160, 700), kWhite);  // beyond the outer radius

  DarkPixels text = FindDark(image, text_rect, 0);
  EXPECT_GT(text.inside.count, 200);
  EXPECT_EQ(text.outside, 0);
  // Centred both ways, within a few pixels.
  EXPECT_NEAR((text.inside.left + text.inside.right) / 2.0, 360, 6);
  // The tolerance is wider than the horizontal one because the ink of a word need not sit evenly
  // about the middle of its line.
  EXPECT_NEAR((text.inside.top + text.inside.bottom) / 2.0, 1050, 10);
  EXPECT_LT(text.inside.bottom - text.inside.top, 60);
}

TEST_F(SdlRendererTest, LongTextWrapsAtTheRectangleWidthAndAlignsLeftOrRight) {
  const Rect narrow{200, 300, 200, 400};
  renderer().BeginFrame(Color::White());
  renderer().DrawText("one two three four five six seven", narrow, 30, Color::Black(), TextAlign::kLeft, true);
  RgbaImage left = Finish();
  DarkPixels found = FindDark(left, narrow, 0);
  EXPECT_EQ(found.outside, 0);
  EXPECT_GT(found.inside.bottom - found.inside.top, 3 * 30);  // several lines
  EXPECT_LT(found.inside.left, 200 + 6);

  renderer().BeginFrame(Color::White());
  renderer().DrawText("one two", narrow, 30, Color::Black(), TextAlign::kRight, false);
  RgbaImage right = Finish();
  found = FindDark(right, narrow, 0);
  EXPECT_EQ(found.outside, 0);
  EXPECT_GT(found.inside.right, 400 - 6);
  // A left-aligned line would start near 200; starting beyond 240 shows that the short line was
  // really pushed to the right edge at 400.
  EXPECT_GT(found.inside.left, 200 + 40);
}

TEST_F(SdlRendererTest, BlendsTranslucentColours) {
  renderer().BeginFrame(Color::White());
  renderer().FillRect({0, 0, 100, 100}, Color{1, 0, 0, 0.5f});
  renderer().FillRoundedRect({200, 0, 200, 100}, 30, Color{0, 0, 1, 0.5f});
  RgbaImage image = Finish();
  // Half red over white keeps red at 255 and halves green and blue to 127.5; the tolerance of 3
  // absorbs rounding.
  EXPECT_PRED3(Near, PixelAt(image, 50, 50), (Pixel{255, 128, 128, 255}), 3);
  // This is the centre of the rectangle, where the triangles of RoundedRectMesh meet. If they
  // overlapped, the colour would blend twice and red would fall to about 64 instead of 128.
  EXPECT_PRED3(Near, PixelAt(image, 300, 50), (Pixel{128, 128, 255, 255}), 3);
  // The rounded corner leaves its very corner untouched.
  EXPECT_PRED2(Close, PixelAt(image, 201, 1), kWhite);
  // With radius 30 the corner arc reaches the top edge at x = 230, so this pixel is covered
  // although it is in the same row as the untouched corner.
  EXPECT_PRED3(Near, PixelAt(image, 230, 1), (Pixel{128, 128, 255, 255}), 3);
}

TEST_F(SdlRendererTest, DrawsATriangle) {
  renderer().BeginFrame(Color::White());
  renderer().FillTriangle({100, 100}, {300, 100}, {100, 300}, Color::Rgb(0, 255, 0));
  RgbaImage image = Finish();
  // The slanted side runs along x + y = 400: this point sums to 300 and is inside, while the next
  // sums to 500 and is outside although it lies within the bounding box.
  EXPECT_PRED2(Close, PixelAt(image, 150, 150), kGreen);
  EXPECT_PRED2(Close, PixelAt(image, 250, 250), kWhite);
}

TEST_F(SdlRendererTest, StretchesPicturesAndTintsThem) {
  auto white = std::make_shared<RgbaImage>(RgbaImage{2, 2, std::vector<std::uint8_t>(16, 255)});
  renderer().BeginFrame(Color::Black());
  renderer().DrawImage(white, {10, 10, 100, 50}, Color::White());
  // The tint multiplies the picture's colour, so a white picture takes on exactly the tint.
  renderer().DrawImage(white, {200, 10, 100, 50}, Color::Rgb(0, 0, 255));
  renderer().DrawImage(white, {400, 10, 100, 50}, Color{1, 1, 1, 0.5f});
  RgbaImage image = Finish();
  EXPECT_PRED2(Close, PixelAt(image, 60, 35), kWhite);
  EXPECT_PRED2(Close, PixelAt(image, 115, 35), (Pixel{0, 0, 0, 255}));
  EXPECT_PRED2(Close, PixelAt(image, 250, 35), kBlue);
  EXPECT_PRED3(Near, PixelAt(image, 450, 35), (Pixel{128, 128, 128, 255}), 3);
}

TEST_F(SdlRendererTest, ForgetsThePictureOfADeadImage) {
  auto picture = std::make_shared<const RgbaImage>(RgbaImage{1, 1, {10, 20, 30, 255}});
  renderer().BeginFrame(Color::White());
  renderer().DrawImage(picture, {0, 0, 10, 10}, Color::White());
  renderer().DrawImage(picture, {20, 0, 10, 10}, Color::White());
  renderer().EndFrame();
  // Two draws of the same picture share one cache entry.
  EXPECT_EQ(renderer().cached_image_count(), 1u);

  // Drops the last strong reference held here, so a cache that kept the picture alive would fail
  // the check. The entry goes only at the next BeginFrame, hence the empty frame.
  picture.reset();
  renderer().BeginFrame(Color::White());
  renderer().EndFrame();
  EXPECT_EQ(renderer().cached_image_count(), 0u);
}

TEST_F(SdlRendererTest, SkipsWhatCannotBeDrawn) {
  renderer().BeginFrame(Color::White());
  renderer().DrawImage(nullptr, {0, 0, 10, 10}, Color::White());
  // A 4 x 4 RGBA picture needs 64 bytes and this one has 3, so uploading it would read past the
  // end of the vector.
  renderer().DrawImage(std::make_shared<RgbaImage>(RgbaImage{4, 4, {1, 2, 3}}), {0, 0, 10, 10}, Color::White());
  renderer().DrawText("", {0, 0, 100, 100}, 20, Color::Black(), TextAlign::kLeft, false);
  renderer().DrawText("x", {0, 0, 100, 100}, 0, Color::Black(), TextAlign::kLeft, false);
  renderer().FillCircle({50, 50}, -3, Color::Black());
  // The inner radius exceeds the outer one, for which RingMesh returns an empty mesh, as
  // CircleMesh does for the negative radius above.
  renderer().FillRing({50, 50}, 10, 20, 0.5f, Color::Black());
  RgbaImage image = Finish();
  // The empty rectangle makes this a search of the entire frame for stray black pixels.
  EXPECT_EQ(FindDark(image, {0, 0, 0, 0}, 0).outside, 0);
  EXPECT_EQ(renderer().cached_image_count(), 0u);
  EXPECT_EQ(renderer().cached_text_count(), 0u);
}

TEST_F(SdlRendererTest, ReadsOnlyAFinishedFrame) {
  RgbaImage image;
  EXPECT_FALSE(renderer().ReadPixels(&image));
  renderer().BeginFrame(Color::White());
  EXPECT_FALSE(renderer().ReadPixels(&image));
  renderer().EndFrame();
  EXPECT_TRUE(renderer().ReadPixels(&image));
  EXPECT_TRUE(renderer().ReadPixels(&image));  // still there: nothing presents offscreen
}

TEST_F(SdlRendererTest, TwoRenderersShareTheFontLibrary) {
  std::string error;
  auto second = OffscreenRenderer::Create(&error);
  ASSERT_TRUE(second) << error;
  second.reset();  // must not stop SDL_ttf under the first one

  // The text is drawn for the first time only now, so it cannot come from a texture cached while
  // `second` was alive.
  renderer().BeginFrame(Color::White());
  renderer().DrawText("Still here", {0, 0, 720, 200}, 40, Color::Black(), TextAlign::kCenter, true);
  RgbaImage image = Finish();
  EXPECT_GT(FindDark(image, {0, 0, 720, 200}, 0).inside.count, 100);
}

// Stands outside the fixture, whose SetUp would open the fonts before the variable is set.
TEST(SdlRendererFontTest, NamesTheMissingFontFile) {
  ASSERT_EQ(::setenv("LUDO_FONT", "/nonexistent/Face.ttf", 1), 0);
  std::string error;
  // The variable has to be cleared after this call because the environment belongs to the process,
  // and later tests in it open fonts too.
  auto offscreen = OffscreenRenderer::Create(&error);
  ::unsetenv("LUDO_FONT");
  EXPECT_FALSE(offscreen);
  EXPECT_NE(error.find("/nonexistent/Face.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("LUDO_FONT"), std::string::npos) << error;
}

}  // namespace
}  // namespace ludo
