// Small helpers for tests that look at rendered pictures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "engine/math.h"
#include "base/rgba_image.h"

namespace ludo {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  friend std::ostream& operator<<(std::ostream& os, Pixel p) {
    return os << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
  }
};

inline Pixel PixelAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Each channel within `tolerance` of `expected` (0..255 channels).
inline bool Near(Pixel actual, Pixel expected, int tolerance = 3) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  return close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
         close(actual.a, expected.a);
}

// Near() with the default tolerance, for EXPECT_PRED2.
inline bool Close(Pixel actual, Pixel expected) { return Near(actual, expected); }

inline bool Dark(Pixel p) { return std::max({p.r, p.g, p.b}) < 100; }

inline constexpr Pixel kWhite{255, 255, 255, 255};
inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};

}  // namespace ludo
