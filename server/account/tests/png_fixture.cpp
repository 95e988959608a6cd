/*
 * Assembles a PNG in memory from its parts: the signature, then IHDR, an optional text chunk, IDAT
 * and IEND. PngFile builds each chunk's data and passes it to Chunk, which frames it using Be32
 * for the big-endian numbers. Base64 turns such bytes into text.
 */
#include "server/account/tests/png_fixture.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>

#include "server/account/png_check.h"

namespace ludo::account::testing {
namespace {

void Be32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, which counts the data alone.
  std::string body = std::string(type, 4) + data;
  png += body;
  Be32(png, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

}  // namespace

std::string PngFile(const PngShape& shape) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(shape.width));
  Be32(ihdr, static_cast<std::uint32_t>(shape.height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", ihdr);
  if (shape.padding) Chunk(png, "tEXt", "Comment" + std::string(1, '\0') + std::string(shape.padding, 'x'));
  // Raw scanlines (filter 0, then RGBA pixels), in stored deflate blocks.
  std::string raw;
  // Only the rows shrink; IHDR still states the full height.
  for (int y = 0; y < shape.height - shape.missing_rows; ++y) {
    raw += '\0';
    for (int x = 0; x < shape.width; ++x) raw += std::string{static_cast<char>(x), static_cast<char>(y), '\x40', '\xff'};
  }
  std::string z = "\x78\x01";
  for (std::size_t pos = 0;; pos += 65535) {
    // A stored block holds at most 65535 bytes, and its length is followed by its complement, both
    // low byte first. A 1x1 image has 5 raw bytes, so its block starts 01 05 00 fa ff. Without
    // rows, one empty final block is written.
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xff);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xff);
    z += static_cast<char>((~n >> 8) & 0xff);
    z += raw.substr(pos, n);
    if (last) break;
  }
  // Adler-32 of the uncompressed rows, which ends the zlib stream.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

std::string Base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace ludo::account::testing
