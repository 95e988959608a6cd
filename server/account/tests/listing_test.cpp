/*
 * Checks that text put in a tab-separated listing cannot add columns or lines: EscapeCell turns
 * control characters into visible escapes, and ListingRow joins the escaped cells with real tabs.
 */
#include "server/account/listing.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(ListingRow, ControlCharactersCannotForgeColumnsOrRows) {
  struct Case {
    const char* text;
    const char* cell;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\tb", "a\\tb"},
      {"line\nLD100009\tOpen\tforged", "line\\nLD100009\\tOpen\\tforged"},
      {"cr\r", "cr\\r"},
      {"back\\slash", "back\\\\slash"},
      {"\x1b[2Jbell\x07", "\\x1b[2Jbell\\x07"},
      {"del\x7f", "del\\x7f"},
      {"ünïcode ✓", "ünïcode ✓"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeCell(c.text), c.cell) << c.text;
  std::string row = ListingRow({"1", "a\nb", "c\td"});
  // The two real tabs are the separators; the tab inside the third cell became a backslash and
  // "t".
  EXPECT_EQ(row, "1\ta\\nb\tc\\td");
  EXPECT_EQ(row.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace ludo::account
