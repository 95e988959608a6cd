#include "client/util/formatted_string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "client/util/extensions.h"

namespace ludo {
namespace {

struct NumberCase {
  double number;
  bool commas, k;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
  return out << c.number << (c.commas ? " commas" : "") << (c.k ? " K" : "");
}

TEST(FormattedStringTest, FromDouble) {
  const NumberCase cases[] = {
      {1234567.9, true, false, "1,234,567"},
      {1234567.9, true, true, "1,234.6K"},
      {15000, false, true, "15K"},
      {999.99, false, true, "999"},
      {1049, false, true, "1.0K"},
      {2.75, false, false, "2"},
      {-2.5, true, false, "-3"},
      {1234567.9, false, true, "1234.6K"},
      {1234567, false, false, "1234567"},
      {123, true, false, "123"},
      {1000, true, false, "1,000"},
      {1e15, true, false, "1,000,000,000,000,000"},
      {-1234567, true, false, "-1,234,567"},
      {1000, false, true, "1K"},
      {1500, false, true, "1.5K"},
      {1150, false, true, "1.2K"},        // the half as the number reads: 1.15
      {1250, false, true, "1.3K"},        // halves go away from zero, not to even
      {1249, false, true, "1.2K"},
      {999999, true, true, "1,000.0K"},   // rounding carries into a new group
      {-1500, false, true, "-1500"},      // only numbers above 999 take the K form
      {0, true, true, "0"},
      {-0.0, false, false, "0"},
      {0.5, false, false, "0"},
      {-0.5, false, false, "-1"},
      {std::numeric_limits<double>::quiet_NaN(), true, true, "NaN"},
      {-std::numeric_limits<double>::infinity(), true, false, "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormattedString::FromDouble(c.number, c.commas, c.k), c.expected) << c;
  }
}

TEST(FormattedStringTest, ToFormattedStringGivesTheSameForEveryNumberType) {
  EXPECT_EQ(Extensions::ToFormattedString(1049, false, true), "1.0K");
  EXPECT_EQ(Extensions::ToFormattedString(2.75f, false, false), "2");
  EXPECT_EQ(Extensions::ToFormattedString(1234567.9, true, true), "1,234.6K");
  EXPECT_EQ(Extensions::ToFormattedString(-1234567, true, false), "-1,234,567");
}

TEST(FormattedStringTest, ToSentenceCase) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"hELLO. wORLD", "Hello. World"},
      {"a.b", "A.b"},  // no white space after the mark
      {"what? yes! ok: done", "What? Yes! Ok: Done"},
      {"hi.\n\tthere", "Hi.\n\tThere"},
      {"one.   two", "One.   Two"},
      {"  leading space", "  leading space"},  // the start is not a letter a to z
      {"1st place. winner", "1st place. Winner"},
      {"x. 1abc", "X. 1abc"},
      {"end. ", "End. "},
      {"", ""},
      {"ONE, TWO; THREE", "One, two; three"},
      {"ok. \xC3\xA9LAN", "Ok. \xC3\x89lan"},    // ok. ÉLAN -> Ok. Élan
      {"\xC3\x89" "COLE", "\xC3\xA9" "cole"},     // ÉCOLE -> école: only a to z at the start
  };
  for (const auto& c : cases) EXPECT_EQ(FormattedString::ToSentenceCase(c.text), c.expected);
}

}  // namespace
}  // namespace ludo
