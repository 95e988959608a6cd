// Small rules the portal's list screens share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo {

// The decimal text of a row's number, without leading zeros: position 0 shows "1".
inline std::string RowNumber(std::size_t position) { return std::to_string(position + 1); }

// Whether `text` holds `part` as an ordinal, case-sensitive substring (an empty part is held by
// every text).
inline bool ContainsOrdinal(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace ludo
