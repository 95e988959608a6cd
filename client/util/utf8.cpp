/*
 * Converts between UTF-8 bytes and code points by moving six-bit groups, and measures text in
 * UTF-16 units by decoding it piece by piece. DecodeUtf8 reports an ill-formed sequence as 0,
 * which Utf16Length turns into a step of one byte so that its loop always advances.
 */
#include "client/util/utf8.h"

namespace ludo {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t DecodeUtf8(std::string_view s, std::size_t at, char32_t& code_point) {
  if (at >= s.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = byte(0);
  // Cannot wrap around, since at is below the size here; each branch checks it before reading
  // further bytes.
  const std::size_t left = s.size() - at;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only start overlong forms of values below 0x80. C3
  // A9 gives 3 << 6 | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !IsContinuation(byte(1))) return 0;
    code_point = (char32_t{lead} & 0x1F) << 6 | (char32_t{byte(1)} & 0x3F);
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !IsContinuation(byte(1)) || !IsContinuation(byte(2))) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    // A second byte of A0 or more after ED would give D800 to DFFF.
    if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
    code_point = (char32_t{lead} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
                 (char32_t{byte(2)} & 0x3F);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !IsContinuation(byte(1)) || !IsContinuation(byte(2)) ||
        !IsContinuation(byte(3))) {
      return 0;
    }
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // above U+10FFFF
    code_point = (char32_t{lead} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
                 (char32_t{byte(2)} & 0x3F) << 6 | (char32_t{byte(3)} & 0x3F);
    return 4;
  }
  // Reached by lead bytes 80 to C1 and F5 to FF, which start no well-formed sequence.
  return 0;
}

// The value picks the length: 0x20AC is below 0x10000 and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t code_point = 0;
    const std::size_t length = DecodeUtf8(utf8, at, code_point);
    // Only four-byte sequences hold values above U+FFFF, which take a surrogate pair.
    units += length == 4 ? 2 : 1;
    // A cut-short E2 82 fails at both bytes and so counts 2.
    at += length == 0 ? 1 : length;
  }
  return units;
}

}  // namespace ludo
