// A second, table-driven UTF-8 check for the fuzz targets to hold the account server's own against:
// the well-formed byte sequences as the Unicode standard lists them, one range per byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace ludo::fuzz {

inline bool WellFormedUtf8(std::string_view s) {
  auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 <= 0x7f) { ++i; continue; }
    // The range of the second byte and the number of bytes, by the lead byte.
    unsigned lo = 0x80, hi = 0xbf;
    std::size_t n = 0;
    if (in(b0, 0xc2, 0xdf)) n = 2;
    else if (b0 == 0xe0) { n = 3; lo = 0xa0; }
    else if (in(b0, 0xe1, 0xec) || in(b0, 0xee, 0xef)) n = 3;
    else if (b0 == 0xed) { n = 3; hi = 0x9f; }
    else if (b0 == 0xf0) { n = 4; lo = 0x90; }
    else if (in(b0, 0xf1, 0xf3)) n = 4;
    else if (b0 == 0xf4) { n = 4; hi = 0x8f; }
    else return false;
    if (s.size() - i < n) return false;
    if (!in(static_cast<unsigned char>(s[i + 1]), lo, hi)) return false;
    for (std::size_t k = 2; k < n; ++k) {
      if (!in(static_cast<unsigned char>(s[i + k]), 0x80, 0xbf)) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace ludo::fuzz
