// A picture in memory: 8-bit red, green, blue, alpha per pixel, rows top to bottom, no padding.
//
// The one picture type shared by the image decoders, the renderer and the UI images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ludo {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  std::size_t ByteSize() const { return static_cast<std::size_t>(width) * height * 4; }
};

}  // namespace ludo
