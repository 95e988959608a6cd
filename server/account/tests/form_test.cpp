/*
 * Checks the decoding of query strings and form bodies into named fields, the UTF-8 check and
 * percent-encoding.
 */
#include "server/account/http/form.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(ParseFields, DecodesPercentAndPlusOnlyInForms) {
  std::string error;
  // With false, a plus stays a plus and only %2B is decoded, so both give "+"; a name without "="
  // gets an empty value.
  auto q = ParseFields("userid=LD1&password=a+b%2Bc&flag", false, &error);
  ASSERT_TRUE(q) << error;
  EXPECT_EQ(q->at("userid"), "LD1");
  EXPECT_EQ(q->at("password"), "a+b+c");
  EXPECT_EQ(q->at("flag"), "");
  auto f = ParseFields("image=ab%2B%2F%3D&name=A+B", true, &error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->at("image"), "ab+/=");
  EXPECT_EQ(f->at("name"), "A B");
}

TEST(ParseFields, RefusesMalformedInput) {
  std::string error;
  // In order: not hex, an escape cut short, a repeated name, an empty name, then bytes that are
  // not UTF-8, except %00, which is valid UTF-8 and still refused.
  for (const char* bad : {"a=%zz", "a=%4", "a=1&a=2", "=x", "a=%FF", "a=%C3%28", "a=%00", "a=%ED%A0%80", "a=%C0%AF"}) {
    EXPECT_FALSE(ParseFields(bad, true, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // Empty input is a valid set of no fields, not an error.
  EXPECT_TRUE(ParseFields("", true, &error));
  EXPECT_TRUE(ParseFields("a=%E0%A4%A8&b=%F0%9F%8E%B2", true, &error));
}

TEST(IsValidUtf8, AcceptsWellFormedOnly) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  // The literal is split because a hex escape takes every hex digit that follows, and "d" is one.
  EXPECT_TRUE(IsValidUtf8("N\xc4\x81" "du"));
  EXPECT_FALSE(IsValidUtf8("\xc4"));
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xe0\x80\xaf"));      // overlong
}

TEST(UrlEncode, KeepsUnreservedOnly) {
  EXPECT_EQ(UrlEncode("a b+/=~-._"), "a%20b%2B%2F%3D~-._");
}

}  // namespace
}  // namespace ludo::account
