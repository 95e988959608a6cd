#include "client/util/validation.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo {
namespace {

struct TextCase {
  std::string text;
  bool expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << '"' << c.text << "\" -> " << c.expected;
}

TEST(ValidationTest, HasEmptyCharsCountsSpaceLineFeedFormFeedAndBackspaceOnly) {
  const TextCase cases[] = {
      {"a b", true},  {"a\nb", true}, {"a\fb", true}, {"a\bb", true},
      {"a\tb", false}, {"a\rb", false}, {"ab", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Validation::HasEmptyChars(c.text), c.expected) << c;
}

TEST(ValidationTest, CharacterClassChecksAreAsciiRanges) {
  struct Case {
    bool (*check)(std::string_view);
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {Validation::HasUpperCaseAlphabet, "abcZ", true},
      {Validation::HasUpperCaseAlphabet, "abc1", false},
      {Validation::HasUpperCaseAlphabet, "\xC3\x84", false},  // Ä is not A to Z
      {Validation::HasLowerCaseAlphabet, "ABCa", true},
      {Validation::HasLowerCaseAlphabet, "ABC1", false},
      {Validation::HasLowerCaseAlphabet, "\xC3\xA9", false},  // é is not a to z
      {Validation::HasNumber, "abc9", true},
      {Validation::HasNumber, "abc", false},
      {Validation::HasNumber, "\xD9\xA3", false},  // Arabic-Indic three is not 0 to 9
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.expected) << c.text;
}

TEST(ValidationTest, HasLengthBetweenCountsUtf16CodeUnits) {
  struct Case {
    std::string text;
    int min, max;
    bool expected;
  };
  const Case cases[] = {
      {"abcd", 4, 4, true},
      {"abc", 4, 10, false},
      {"abcdefghijk", 4, 10, false},
      {"", 0, 0, true},
      {"\xC3\xA9t\xC3\xA9", 3, 3, true},        // été: three units in six bytes
      {"\xF0\x9F\x98\x80", 2, 2, true},         // an emoji is a surrogate pair
      {"\xF0\x9F\x98\x80", 1, 1, false},
      {"abc", 5, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Validation::HasLengthBetween(c.text, c.min, c.max), c.expected)
        << c.text << " " << c.min << ".." << c.max;
  }
}

TEST(ValidationTest, IsStrongPassword) {
  const TextCase cases[] = {
      {"Abcdefg1", true},                    // 8: the shortest that passes
      {"Abcdefghijklmn1", true},             // 15
      {"Abcdefghijklmno1", false},           // 16
      {"Ab1!@#$%^&*()_+x", false},           // 16 with every kind of character
      {"Abcdef1", false},                    // 7
      {"Abcd\tef1", true},                   // a tab is not an empty character
      {"Abcd ef1", false},                   // a space is
      {"Abcd\nef1", false},
      {"abcdefg1", false},                   // no upper case
      {"ABCDEFG1", false},                   // no lower case
      {"Abcdefgh", false},                   // no digit
      {"Abcdef1\xF0\x9F\x98\x80", true},     // 7 + a pair = 9 units
      {"Abcdefghijklm1\xF0\x9F\x98\x80", false},  // 15 characters but 16 units
  };
  for (const auto& c : cases) EXPECT_EQ(Validation::IsStrongPassword(c.text), c.expected) << c;
}

TEST(ValidationTest, IsEmail) {
  const TextCase cases[] = {
      {"user@mail.com", true},
      {"first.last@mail.example.co.uk", true},  // only last@mail.example has to match
      {"write to user@mail.com please", true},  // not anchored
      {"   user@mail.com", true},
      {"a@bb.cc b@dd.ee", false},               // two addresses
      {"user@m.example.com", false},            // one character before the domain's first dot
      {"user@mail.c", false},
      {"user@mail", false},
      {"@mail.com", false},
      {"user mail.com", false},
      {"", false},
      {"\xE7\x94\xA8\xE6\x88\xB7@\xE9\x82\xAE\xE4\xBB\xB6.\xE4\xB8\xAD\xE5\x9B\xBD", true},  // 用户@邮件.中国
  };
  for (const auto& c : cases) EXPECT_EQ(Validation::IsEmail(c.text), c.expected) << c;
}

TEST(ValidationTest, GetRegexMatchCountCountsNonOverlappingMatchesFromTheStart) {
  struct Case {
    std::string text, pattern;
    int expected;
  };
  const Case cases[] = {
      {"banana", "an", 2},
      {"aaaa", "aa", 2},                       // non-overlapping
      {"abc", "x*", 4},                        // an empty match at every position
      {"baaa", "a*", 3},                       // "", "aaa", ""
      {"\xC3\x84\xC3\xA4\xC3\x96", "\\w", 3},  // ÄäÖ: \w covers every script
      {"\xC3\x84\xC3\xA4\xC3\x96", ".", 3},    // one match per character, not per byte
      {"abc", "(", 0},                         // does not compile
      {"a\xFF" "a", "a", 2},                   // an invalid byte does not stop the scan
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Validation::GetRegexMatchCount(c.text, c.pattern), c.expected)
        << c.text << " / " << c.pattern;
  }
}

TEST(ValidationTest, HasSpecialCharReportsEachListedCharacter) {
  for (const char c : std::string("!#$%&()*+,-/:;<>?@[]{}_|~")) {
    EXPECT_TRUE(Validation::HasSpecialChar(std::string("abc") + c + "1")) << c;
  }
  const TextCase others[] = {
      {"abcXYZ019", false}, {"a b", false}, {".", false}, {"^", false},
      {"\"'=\\`", false},   {"", false},
  };
  for (const auto& c : others) EXPECT_EQ(Validation::HasSpecialChar(c.text), c.expected) << c;
}

TEST(ValidationTest, TheLiteralSpecialCharPatternWouldMissOrdinaryCharacters) {
  // Written as one bracket expression the class closes at the first ']', so "!" alone has no
  // match; HasSpecialChar must not be built on it.
  EXPECT_EQ(Validation::GetRegexMatchCount("!", "[!#$%&()*+,-/:;<>?@[]{}_|~]"), 0);
  EXPECT_TRUE(Validation::HasSpecialChar("!"));
}

}  // namespace
}  // namespace ludo
