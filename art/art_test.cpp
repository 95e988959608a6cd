/*
 * Draws the pictures of the art library and checks what can be seen in them, by counting and
 * sampling pixels instead of comparing with stored images. At reads one pixel, CountBlobs groups
 * neighbouring pixels that a predicate accepts, and the tests combine them with colour ranges and
 * minimum counts. The thresholds leave room for antialiasing, so a drawing may change slightly
 * without failing. The scale test changes a setting that outlives each call and leaves it at 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "art/avatar_art.h"
#include "art/badge_art.h"
#include "art/board_marks.h"
#include "art/burst_art.h"
#include "art/canvas.h"
#include "art/dice_art.h"
#include "art/pawn.h"
#include "art/pixel_scale.h"

namespace ludo::art {
namespace {

struct Px {
  int r, g, b, a;
};

// Pixels lie row by row, four bytes each: (3, 1) in a picture 4 wide starts at byte (1 * 4 + 3) *
// 4 = 28. There is no bounds check, so callers keep x and y inside the picture.
Px At(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Connected groups (4-neighbour) of the pixels `pick` accepts.
int CountBlobs(const RgbaImage& image, const std::function<bool(Px)>& pick) {
  std::vector<char> seen(static_cast<std::size_t>(image.width) * image.height, 0);
  int blobs = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      if (seen[i] || !pick(At(image, x, y))) continue;
      ++blobs;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[i] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        const int nx[4] = {cx + 1, cx - 1, cx, cx}, ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int k = 0; k < 4; ++k) {
          // Must come before the index is computed and At is called, as both need a position
          // inside the picture.
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= image.width || ny[k] >= image.height) continue;
          const std::size_t j = static_cast<std::size_t>(ny[k]) * image.width + nx[k];
          if (!seen[j] && pick(At(image, nx[k], ny[k]))) {
            // Marked when pushed, not when popped, so a pixel reachable from several neighbours
            // enters the stack once.
            seen[j] = 1;
            stack.push_back({nx[k], ny[k]});
          }
        }
      }
    }
  }
  return blobs;
}

// Nearly full alpha is required, which leaves out the see-through edge pixels of the picture. The
// two colour ranges cannot overlap, since black needs red below 100 and red needs it above 150.
bool IsPip(Px p) {
  if (p.a < 250) return false;
  const bool black = p.r < 100 && p.g < 100 && p.b < 110;
  const bool red = p.r > 150 && p.g < 70 && p.b < 80;
  return black || red;
}

// Blobs equal the value only if pips neither merge nor vanish, so small and large sizes are tried,
// each also with the face turned.
TEST(DiceArt, EveryFaceShowsAsManyPipsAsItsValue) {
  for (int pixels : {48, 96, 168}) {
    for (int value = 1; value <= 6; ++value) {
      auto face = DiceFace(pixels, value);
      ASSERT_EQ(face->width, pixels);
      ASSERT_EQ(face->height, pixels);
      EXPECT_EQ(CountBlobs(*face, IsPip), value) << "face " << value << " at " << pixels << " px";
      auto turned = TumblingFace(pixels, value, 30);
      EXPECT_EQ(CountBlobs(*turned, IsPip), value) << "turned face " << value << " at " << pixels << " px";
    }
  }
}

TEST(DiceArt, TheIdleDiceNeverReadsAsARolledValue) {
  auto idle = IdleDice(96);
  // Three faces seen at once: one, two and three pips, never the single pip of a rolled one.
  EXPECT_EQ(CountBlobs(*idle, IsPip), 6);
  EXPECT_NE(idle->pixels, DiceFace(96, 1)->pixels);
}

TEST(PawnArt, ReadsOnEveryColourWithHaloOutlineAndShadow) {
  const Paint colours[] = {Paint::Rgb(220, 40, 40), Paint::Rgb(30, 110, 220), Paint::Rgb(40, 170, 70),
                           Paint::Rgb(245, 200, 20)};
  for (Paint colour : colours) {
    auto pawn = Pawn(64, colour);
    ASSERT_EQ(pawn->width, 64);
    EXPECT_EQ(At(*pawn, 0, 0).a, 0) << "corners stay transparent";
    EXPECT_EQ(At(*pawn, 63, 0).a, 0);
    int white = 0, dark = 0, body = 0, shadow = 0;
    // Paint channels run from 0 to 1, so they are scaled back to bytes; the cast may lose one
    // step, far inside the tolerance of 40 used below.
    const int cr = static_cast<int>(colour.r * 255), cg = static_cast<int>(colour.g * 255),
              cb = static_cast<int>(colour.b * 255);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Px p = At(*pawn, x, y);
        if (p.a == 255 && p.r > 245 && p.g > 245 && p.b > 245) ++white;
        // Dark means less than half the summed brightness of the body colour: for (220, 40, 40)
        // the sum is about 300, so the limit is about 150.
        if (p.a == 255 && p.r + p.g + p.b < (cr + cg + cb) / 2) ++dark;
        if (p.a == 255 && std::abs(p.r - cr) < 40 && std::abs(p.g - cg) < 40 && std::abs(p.b - cb) < 40) ++body;
        // Black but translucent; the alpha range keeps the opaque outline out of the shadow count.
        if (p.a > 40 && p.a < 140 && p.r < 10 && p.g < 10 && p.b < 10) ++shadow;
      }
    }
    EXPECT_GT(white, 60) << "a white halo around the outline";
    EXPECT_GT(dark, 60) << "a dark outline";
    EXPECT_GT(body, 300) << "the body in its colour";
    EXPECT_GT(shadow, 20) << "a soft shadow";
    // Standing upright in the middle: the opaque part is left-right balanced.
    long left = 0, right = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 32; ++x) left += At(*pawn, x, y).a == 255;
      for (int x = 32; x < 64; ++x) right += At(*pawn, x, y).a == 255;
    }
    // The allowed difference is 6% of the opaque pixels: with 1000 of them, 470 against 530 just
    // passes.
    EXPECT_NEAR(static_cast<double>(left), static_cast<double>(right), 0.06 * static_cast<double>(left + right));
  }
}

// The unit square is as wide as the picture, so in a 4 x 2 canvas the visible height is 0.5 and
// the 1 x 1 rectangle covers all of it. Half-transparent orange is stored as about alpha 128, red
// 128 and green 64, and has to come back as red 255 and green 128.
TEST(Canvas, HandsOutStraightRgbaFromCairosPremultipliedPixels) {
  Canvas canvas(4, 2);
  cairo_rectangle(canvas.cr(), 0, 0, 1, 1);
  canvas.Set({1, 0.5f, 0, 0.5f});
  cairo_fill(canvas.cr());
  auto image = canvas.Finish();
  ASSERT_EQ(image->width, 4);
  ASSERT_EQ(image->height, 2);
  ASSERT_EQ(image->pixels.size(), 4u * 2u * 4u);
  const Px p = At(*image, 3, 1);
  EXPECT_EQ(p.r, 255);
  // Green gets a wider tolerance than alpha because dividing by an alpha of one half doubles the
  // rounding error of the stored value.
  EXPECT_NEAR(p.g, 128, 2);
  EXPECT_EQ(p.b, 0);
  EXPECT_NEAR(p.a, 128, 1);
}

TEST(MarksAndBadges, DrawSomethingOpaqueInTheirColour) {
  struct Case {
    const char* name;
    std::shared_ptr<const RgbaImage> image;
    Px colour;
  };
  const Case cases[] = {
      {"star", SafeStar(40, Paint::Rgb(120, 120, 130), Paint::Rgb(60, 60, 70)), {120, 120, 130, 255}},
      {"arrow", Arrow(40, Direction::kDown, Paint::Rgb(220, 40, 40)), {220, 40, 40, 255}},
      {"avatar 2 skin", AvatarPortrait(64, 2, Paint::Rgb(30, 110, 220)), {198, 134, 66, 255}},
  };
  for (const Case& c : cases) {
    int matching = 0;
    for (int y = 0; y < c.image->height; ++y) {
      for (int x = 0; x < c.image->width; ++x) {
        const Px p = At(*c.image, x, y);
        // The comparison adds 0 or 1 per pixel. Full alpha is demanded, so blended edges do not
        // count as a match.
        matching += p.a == 255 && std::abs(p.r - c.colour.r) < 12 && std::abs(p.g - c.colour.g) < 12 &&
                    std::abs(p.b - c.colour.b) < 12;
      }
    }
    EXPECT_GT(matching, 40) << c.name;
  }
  // Medals in their metal: gold first, a grey silver second.
  auto count = [](const RgbaImage& image, const std::function<bool(Px)>& pick) {
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) n += pick(At(image, x, y));
    }
    return n;
  };
  auto gold = [](Px p) { return p.a == 255 && p.r > 200 && p.g > 150 && p.g < 235 && p.b < 150; };
  // Silver is told by nearly equal channels: the medal colour (176, 184, 196) differs by 8 and 12.
  // Its blue of 196 also keeps it out of the gold range.
  auto silver = [](Px p) { return p.a == 255 && p.r > 160 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 25; };
  EXPECT_GT(count(*RankBadge(48, 1), gold), 400);
  EXPECT_LT(count(*RankBadge(48, 2), gold), 20);
  EXPECT_GT(count(*RankBadge(48, 2), silver), 400);

  // An arrow points where it is told: its tip half holds less paint than its tail half.
  auto right = Arrow(40, Direction::kRight, Paint::Rgb(220, 40, 40));
  auto down = Arrow(40, Direction::kDown, Paint::Rgb(220, 40, 40));
  EXPECT_EQ(At(*right, 32, 20).a, 255);
  EXPECT_EQ(At(*right, 4, 4).a, 0);
  EXPECT_EQ(At(*down, 20, 32).a, 255);
  // This spot is where the tip of the right-pointing arrow lies, so paint here would mean the
  // picture had not been turned.
  EXPECT_EQ(At(*down, 36, 20).a, 0);
}

// Later lines read the scale set by earlier ones, so their order matters. A scale of 100 is cut to
// 6, NaN falls back to 1, and a length of 0 still gives one pixel.
TEST(PixelScale, ClampsAndRounds) {
  SetPixelsPerUnit(2);
  EXPECT_EQ(Pixels(40), 80);
  SetPixelsPerUnit(100);
  EXPECT_FLOAT_EQ(PixelsPerUnit(), 6);
  SetPixelsPerUnit(std::nanf(""));
  EXPECT_FLOAT_EQ(PixelsPerUnit(), 1);
  EXPECT_EQ(Pixels(0), 1);
}

// The capture burst spreads and fades: a white core at the start, the ring further out and fainter
// later, nothing left at the end.
TEST(ArtTest, TheCaptureBurstSpreadsFadesAndEndsEmpty) {
  const Paint red = Paint::Rgb(220, 40, 40);
  const int n = 96;
  // Adds up the alpha bytes, which start at index 3 and repeat every 4, so a sum of 0 means a
  // fully transparent picture.
  auto coverage = [](const RgbaImage& image) {
    long sum = 0;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) sum += image.pixels[i];
    return sum;
  };
  // The farthest pixel from the centre that is visibly drawn.
  auto reach = [n](const RgbaImage& image) {
    double far = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // The 0.5 measures from the pixel's centre, and the alpha limit ignores faint edges.
        if (At(image, x, y).a > 60) far = std::max(far, std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0));
      }
    }
    return far;
  };
  auto start = CaptureBurst(n, 0, red);
  auto early = CaptureBurst(n, 0.2f, red);
  auto late = CaptureBurst(n, 0.7f, red);
  auto end = CaptureBurst(n, 1, red);
  ASSERT_EQ(start->width, n);
  const Px core = At(*start, n / 2, n / 2);
  EXPECT_GT(core.a, 200);
  EXPECT_GT(core.g, 200) << "the core is white, not the seat colour";
  // At 96 pixels the long rays end about 28.9 pixels from the centre at t = 0.2 and 40.3 at t =
  // 0.7, so a margin of 5 holds. Their alpha at 0.7 is still about 76, above the limit in reach.
  EXPECT_GT(reach(*late), reach(*early) + 5);
  EXPECT_LT(coverage(*late), coverage(*early));
  EXPECT_EQ(coverage(*end), 0);
  // The rays are in the colour given.
  int coloured = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const Px p = At(*early, x, y);
      coloured += p.a > 100 && p.r > 180 && p.g < 90 && p.b < 90;
    }
  }
  EXPECT_GT(coloured, 50);
}

}  // namespace
}  // namespace ludo::art
