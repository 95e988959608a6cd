/*
 * Checks the shared number, colour, dump and dictionary helpers by calling each with fixed inputs
 * and comparing the result. The tests share no state, so they can run in any order. Tables of
 * cases are walked with EXPECT, which records a mismatch and goes on, so one bad row does not hide
 * the rows after it.
 */
#include "client/util/extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "client/util/int2d.h"
#include "client/util/numbers_ext.h"

namespace ludo {
namespace {

TEST(ExtensionsTest, RoundToCutsTheQuotientTowardZero) {
  struct Case {
    int val, roundTo, expected;
  };
  // The sign of roundTo cancels out: 17 / -5 is -3, and -3 * -5 is 15. INT_MIN with -1 has to take
  // the early return, since the plain division would overflow.
  const Case cases[] = {
      {17, 5, 15}, {-17, 5, -15}, {7, 0, 0},  {15, 5, 15},           {4, 5, 0},
      {17, -5, 15}, {-17, -5, -15}, {INT_MIN, -1, INT_MIN}, {INT_MAX, 1, INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::RoundTo(c.val, c.roundTo), c.expected) << c.val << " " << c.roundTo;
  }
}

TEST(ExtensionsTest, IsInBetweenIsInclusiveAndNeedsAnOrderedRange) {
  struct Case {
    int val, min, max;
    bool expected;
  };
  // Both ends count as inside. The row with min 10 and max 1 is false although 5 lies between
  // them, because min <= max is tested first.
  const Case cases[] = {
      {5, 1, 10, true}, {1, 1, 10, true},  {10, 1, 10, true}, {0, 1, 10, false},
      {11, 1, 10, false}, {5, 10, 1, false}, {5, 5, 5, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::IsInBetween(c.val, c.min, c.max), c.expected)
        << c.val << " in " << c.min << ".." << c.max;
  }
  EXPECT_TRUE(Extensions::IsInBetween(0.5f, 0.0f, 1.0f));
  EXPECT_FALSE(Extensions::IsInBetween(1.5, 0.0, 1.0));
}

TEST(ExtensionsTest, ToHex) {
  struct Case {
    Color color;
    std::string expected;
  };
  // Dividing by 255 undoes the scaling in ToHex, so those rows show the rounding directly: 10 is
  // 0A, 12 is 0C, and 0.6 goes up to 01.
  const Case cases[] = {
      {{1, 0.5f, 0, 1}, "#FF8000"},                 // 127.5 goes to the even 128
      {{0, 0, 0, 0}, "#000000"},
      {{1, 1, 1, 0}, "#FFFFFF"},                    // alpha is left out
      {{2, -1, 0.2f, 1}, "#FF0033"},                // clamped
      {{10.5f / 255, 11.5f / 255, 0.6f / 255, 1}, "#0A0C01"},  // 10.5 -> 10, 11.5 -> 12
      {{std::nanf(""), 1, 1, 1}, "#00FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Extensions::ToHex(c.color), c.expected);
}

TEST(ExtensionsTest, TransparentSetsAlphaOnly) {
  const Color color = Extensions::transparent(Color{1, 0.5f, 0.25f, 1}, 0.25f);
  EXPECT_EQ(color, (Color{1, 0.5f, 0.25f, 0.75f}));
  // The old alpha of 0.2 is replaced, not multiplied: 1 - 0 gives 1.
  EXPECT_EQ(Extensions::transparent(Color{0, 0, 0, 0.2f}, 0).a, 1.0f);
}

TEST(ExtensionsTest, GetDumpJoinsItemTexts) {
  EXPECT_EQ(Extensions::GetDump(std::vector<int>{1, 2, 3}, ','), "1,2,3");
  EXPECT_EQ(Extensions::GetDump(std::vector<int>{7}, ','), "7");
  EXPECT_EQ(Extensions::GetDump(std::vector<int>{}, ','), "");
  // The empty last item still gets its separator, hence the trailing bar.
  EXPECT_EQ(Extensions::GetDump(std::list<std::string>{"a", "b", ""}, '|'), "a|b|");
  EXPECT_EQ(Extensions::GetDump(std::vector<double>{1.5, -3.0, 0.1}, ' '), "1.5 -3 0.1");
  // ItemText must test for char before the arithmetic branch, or 'x' would come out as its code,
  // 120.
  EXPECT_EQ(Extensions::GetDump(std::vector<char>{'x', 'y'}, '-'), "x-y");
}

TEST(ExtensionsTest, SetOrAddReplacesOrAdds) {
  std::unordered_map<std::string, double> numbers{{"a", 1}};
  Extensions::SetOrAdd(numbers, "a", 2);
  Extensions::SetOrAdd(numbers, "b", 3);
  EXPECT_EQ(numbers, (std::unordered_map<std::string, double>{{"a", 2}, {"b", 3}}));

  std::unordered_map<std::string, std::string> texts;
  Extensions::SetOrAdd(texts, "k", "v1");
  Extensions::SetOrAdd(texts, "k", "v2");
  EXPECT_EQ(texts, (std::unordered_map<std::string, std::string>{{"k", "v2"}}));

  // Calls DictionaryExt directly, since the Extensions overloads take only string-keyed unordered
  // maps.
  std::map<int, Int2D> points;
  DictionaryExt::SetOrAdd(points, 1, Int2D(1, 2));
  DictionaryExt::SetOrAdd(points, 1, Int2D(3, -4));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points.at(1).x, 3);
  EXPECT_EQ(points.at(1).y, -4);
}

TEST(ExtensionsTest, LerpIsNotClamped) {
  EXPECT_FLOAT_EQ(NumbersExt::Lerp(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(NumbersExt::Lerp(0.0f, 10.0f, 1.5f), 15.0f);
  // The factor extrapolates backwards: 10 + (0 - 10) * -1 is 20.
  EXPECT_DOUBLE_EQ(NumbersExt::Lerp(10.0, 0.0, -1.0), 20.0);
}

}  // namespace
}  // namespace ludo
