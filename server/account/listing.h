// Cells of the admin tool's tab-separated listings. Members write names, queries and remarks, so a
// cell may hold tabs, line breaks or other control characters that would forge columns or rows:
// EscapeCell writes them as "\t", "\n", "\r" and "\xNN", and a backslash as "\\", so every row is one
// line with one tab between cells and the original text can be read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludo::account {

std::string EscapeCell(std::string_view text);

// The cells escaped and joined by tabs (no line break at the end).
std::string ListingRow(const std::vector<std::string>& cells);

}  // namespace ludo::account
