// Checks an uploaded identity-document picture: standard Base64 of a PNG file, structurally whole
// (signature, IHDR first, every chunk's CRC, IEND last), within a size and a side limit, and decoding
// in full to a picture of the sides its header names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ludo::account {

struct PngInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t bytes = 0;  // decoded PNG size
};

enum class PngVerdict { kOk, kBadBase64, kTooLarge, kNotPng, kTooWide };

// Decodes `base64` (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks) and checks the
// PNG. Fills `info` when the answer is kOk (and width/height when the file is a PNG but too wide).
PngVerdict CheckPngBase64(std::string_view base64, std::size_t max_bytes, std::uint32_t max_side, PngInfo* info);

// The CRC-32 of PNG chunks (ISO 3309), exposed for tests that build pictures.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace ludo::account
