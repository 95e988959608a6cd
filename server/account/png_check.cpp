/*
 * Checks a Base64 PNG from the cheapest test to the dearest: text length, decoding, signature, a
 * walk over the chunks, the side limit and last the full pixel decode. The walk trusts no length
 * before comparing it with the bytes left, and each later step relies on what the earlier ones
 * have established.
 */
#include "server/account/png_check.h"

#include "server/account/png_decode.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace ludo::account {
namespace {

// The bytes are widened before the shift, as a byte of 0x80 or more shifted by 24 would overflow
// an int.
std::uint32_t ReadBe32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Built on the first call and shared from then on; the language makes that initialization
// thread-safe.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

// Passing an earlier result as `crc` continues it over more data, because the opening xor undoes
// the closing one.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  std::uint32_t c = crc ^ 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

PngVerdict CheckPngBase64(std::string_view base64, std::size_t max_bytes, std::uint32_t max_side, PngInfo* info) {
  if (base64.empty() || base64.size() % 4 != 0) return PngVerdict::kBadBase64;
  // Padding can hide up to two bytes: 100 bytes take 136 characters, which count as 102 here. The
  // exact length is compared after decoding.
  if (base64.size() / 4 * 3 > max_bytes + 2) return PngVerdict::kTooLarge;
  std::vector<unsigned char> png(base64.size() / 4 * 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(png.data(), png.size(), base64.data(), base64.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != base64.data() + base64.size()) {
    return PngVerdict::kBadBase64;
  }
  png.resize(length);
  if (length > max_bytes) return PngVerdict::kTooLarge;

  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (length < 8 + 25 + 12 || std::memcmp(png.data(), kSignature, 8) != 0) return PngVerdict::kNotPng;
  std::size_t pos = 8;
  bool first = true, seen_data = false;
  std::uint32_t width = 0, height = 0;
  for (;;) {
    if (length - pos < 12) return PngVerdict::kNotPng;
    std::uint32_t size = ReadBe32(&png[pos]);
    // Comparing with the remainder, not adding to `pos`, keeps a huge size from wrapping. It also
    // keeps `pos` within `length`, so the subtractions never underflow.
    if (size > length - pos - 12) return PngVerdict::kNotPng;
    const unsigned char* type = &png[pos + 4];
    for (int k = 0; k < 4; ++k) {
      if (!((type[k] >= 'A' && type[k] <= 'Z') || (type[k] >= 'a' && type[k] <= 'z'))) return PngVerdict::kNotPng;
    }
    // The CRC covers the type and the data but not the length field.
    if (Crc32(type, size + 4) != ReadBe32(&png[pos + 8 + size])) return PngVerdict::kNotPng;
    bool is_ihdr = std::memcmp(type, "IHDR", 4) == 0;
    // Refuses both a file that starts with another chunk and a second IHDR later on.
    if (first != is_ihdr) return PngVerdict::kNotPng;
    if (is_ihdr) {
      if (size != 13) return PngVerdict::kNotPng;
      width = ReadBe32(&png[pos + 8]);
      height = ReadBe32(&png[pos + 12]);
      if (width == 0 || height == 0) return PngVerdict::kNotPng;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) seen_data = true;
    first = false;
    pos += 12 + size;
    if (std::memcmp(type, "IEND", 4) == 0) {
      // Bytes after IEND are refused, as is a file without any IDAT.
      if (pos != length || !seen_data) return PngVerdict::kNotPng;
      break;
    }
  }
  info->width = width;
  info->height = height;
  info->bytes = length;
  if (width > max_side || height > max_side) return PngVerdict::kTooWide;
  // Whole chunks can still hold pixel data that does not decode (a broken deflate stream, too few rows).
  if (!DecodesToPicture(png.data(), png.size(), width, height)) return PngVerdict::kNotPng;
  return PngVerdict::kOk;
}

}  // namespace ludo::account
