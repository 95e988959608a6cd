/*
 * Runs query redaction over a table of targets, from one with no query to one with an empty query,
 * and prints the input that fails.
 */
#include "server/common/logging.h"

#include <gtest/gtest.h>

namespace ludo::server {
namespace {

TEST(RedactQuery, KeepsPathAndKeysDropsValues) {
  struct Case { const char* in; const char* out; };
  for (const Case& c : {Case{"/api/a", "/api/a"},
                        Case{"/api/a?userid=7&pass=x", "/api/a?userid=…&pass=…"},
                        Case{"/api/a?flag&k=", "/api/a?flag&k=…"},
                        Case{"/api/a?", "/api/a?"}}) {
    EXPECT_EQ(RedactQuery(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace ludo::server
