/*
 * Fixed inputs pin down both encodings, including where they differ: a space becomes %20 in a URL
 * but "+" in a form.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

TEST(PercentEncodeQueryValue, EscapesOnlyWhatAUrlCannotCarry) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"LL 100", "LL%20100"},
      {"a&b=c/d:e", "a&b=c/d:e"},
      {"50%+#", "50%+#"},
      {"x\"<>\\^`{|}", "x%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"tab\tnl\n", "tab%09nl%0A"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  // The two-byte UTF-8 character comes out as two separate escapes.
  for (const auto& c : cases) EXPECT_EQ(PercentEncodeQueryValue(c.in), c.out) << c.in;
}

TEST(PercentEncodeQueryValue, UrlAsSentKeepsSchemeHostAndSeparators) {
  EXPECT_EQ(UrlAsSent("http://h:8080/api/x?userid=a b&record=1"),
            "http://h:8080/api/x?userid=a%20b&record=1");
}

TEST(FormEncode, PairsInOrderWithEmptyValuesAndFormEscapes) {
  // A literal "+" must become %2B here, since a bare one would be read back as a space.
  EXPECT_EQ(FormEncode({{"userid", "LL 1"}, {"image", "a+b/c=="}, {"empty", ""}, {"k~-._", "\xC3\xA9&"}}),
            "userid=LL+1&image=a%2Bb%2Fc%3D%3D&empty=&k~-._=%C3%A9%26");
  EXPECT_EQ(FormEncode({}), "");
}

}  // namespace
}  // namespace ludo
