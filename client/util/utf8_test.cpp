#include "client/util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo {
namespace {

TEST(Utf8Test, Utf16LengthCountsPairsAndReplacedBytes) {
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9", 1},           // é
      {"\xE2\x82\xAC", 1},       // €
      {"\xF0\x9F\x98\x80", 2},   // emoji: a surrogate pair
      {"\xFF", 1},               // not UTF-8
      {"\xE2\x82", 2},           // cut short: two stray bytes
      {"\xC0\xAF", 2},           // overlong
      {"\xED\xA0\x80", 3},       // an encoded surrogate
      {"\xF4\x90\x80\x80", 4},   // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.expected) << c.text;
}

TEST(Utf8Test, DecodeAndAppendRoundTrip) {
  for (const char32_t cp : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string text;
    AppendUtf8(text, cp);
    char32_t decoded = 0;
    EXPECT_EQ(DecodeUtf8(text, 0, decoded), text.size());
    EXPECT_EQ(decoded, cp);
  }
}

}  // namespace
}  // namespace ludo
