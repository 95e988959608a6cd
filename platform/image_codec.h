// ImageCodec: pictures between bytes and RgbaImage, scaling, and Base64 text.
//
// Pure computation with no device behind it, so tests use the real implementation. Every operation
// reports failure by its return value and an error text; garbage input never crashes.
// Thread-compatible: no shared state.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/rgba_image.h"

namespace ludo {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // Decodes PNG or JPEG bytes into 8-bit RGBA. Returns false and sets `error` (when given) for bytes
  // that are not a picture it can read; `out` is then left empty.
  virtual bool Decode(std::span<const std::uint8_t> bytes, RgbaImage* out, std::string* error) = 0;

  // `image` scaled down, keeping its proportions, so that neither side exceeds `longest_side`
  // (rounded, at least 1 pixel). A picture that already fits is returned unchanged; so is an empty one.
  virtual RgbaImage ScaleToFit(const RgbaImage& image, int longest_side) = 0;

  // Encodes `image` as PNG. Returns false and sets `error` for an empty or inconsistent image.
  virtual bool EncodePng(const RgbaImage& image, std::vector<std::uint8_t>* out,
                         std::string* error) = 0;

  // Standard Base64 (RFC 4648: '+' and '/', '=' padding, no line breaks).
  virtual std::string Base64Encode(std::span<const std::uint8_t> bytes) = 0;
  // Returns false for text that is not valid padded Base64; `out` is then empty.
  virtual bool Base64Decode(std::string_view text, std::vector<std::uint8_t>* out) = 0;
};

}  // namespace ludo
