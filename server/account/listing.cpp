/*
 * Joins cells into one tab-separated line, escaping each first so that raw tabs occur only as
 * separators and no cell can break the line.
 */
#include "server/account/listing.h"

namespace ludo::account {

std::string EscapeCell(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass the < 0x20 test below; 0x1b
    // becomes \x1b.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string ListingRow(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += '\t';
    line += EscapeCell(cells[i]);
  }
  return line;
}

}  // namespace ludo::account
