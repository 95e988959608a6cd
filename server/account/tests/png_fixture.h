// Builds real PNG files for tests: 8-bit RGBA, the pixel rows in stored (uncompressed) deflate
// blocks, so no compressor is needed.
#pragma once

#include <cstddef>
#include <string>

namespace ludo::account::testing {

struct PngShape {
  int width = 1;
  int height = 1;
  std::size_t padding = 0;   // bytes of a text chunk that make the file larger without more pixels
  int missing_rows = 0;      // rows left out of the pixel data, so it no longer decodes to the sides
};

// The PNG file's bytes; every chunk is whole and has the right CRC, whatever `missing_rows` says.
std::string PngFile(const PngShape& shape);

// Standard Base64 (with padding) of `bytes`.
std::string Base64(const std::string& bytes);

}  // namespace ludo::account::testing
