/*
 * Fills a square RGBA image pixel by pixel, leaving clear whatever lies outside the inscribed
 * circle.
 */
#include "client/match/swatch.h"

#include <algorithm>
#include <cstdint>

namespace ludo {
namespace {
// Adding 0.5 makes the cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

std::shared_ptr<const RgbaImage> MakeCircleSwatch(int size, Color color) {
  auto image = std::make_shared<RgbaImage>();
  image->width = image->height = std::max(size, 1);
  image->pixels.assign(image->ByteSize(), 0);
  const float r = static_cast<float>(image->width) / 2;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      // The pixel's centre decides: at size 2, r is 1 and each centre gives 0.25 + 0.25 = 0.5, so
      // all four pixels are filled.
      if (dx * dx + dy * dy > r * r) continue;
      std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
      p[0] = Channel(color.r);
      p[1] = Channel(color.g);
      p[2] = Channel(color.b);
      p[3] = Channel(color.a);
    }
  }
  return image;
}

}  // namespace ludo
