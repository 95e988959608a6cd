/*
 * Runs Redact() over a table of inputs and expected outputs: queries, header lines, JSON members
 * and plain text.
 */
#include "platform/debug_log.h"

#include <gtest/gtest.h>

namespace ludo {

namespace {

// The last four rows must come back unchanged: a harmless key, a sensitive word without a
// separator, an empty value and an empty text.
TEST(Redact, MasksValuesOfSensitiveKeys) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"GET /api/AccountAPI?userid=LL1&password=hunter2", "GET /api/AccountAPI?userid=LL1&password=***"},
      {"userid=LL1&Password=p%40ss&x=1", "userid=LL1&Password=***&x=1"},
      {"SecretKey: ABCDEF0123456789ABCDEF012345", "SecretKey: ***"},
      {"secret=XYZ", "secret=***"},
      {"Authorization: Bearer abc.def", "Authorization: ***"},
      {"Authorization: Bearer abc\nnext line", "Authorization: ***\nnext line"},
      {R"({"token":"t 1","name":"n"})", R"({"token":"***","name":"n"})"},
      {R"({"newPassword" : "a,b"})", R"({"newPassword" : "***"})"},
      {"access_token=abc;rest", "access_token=***;rest"},
      {"musicOn :True", "musicOn :True"},
      {"the token moved to square 5", "the token moved to square 5"},
      {"password=", "password="},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Redact(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ludo
