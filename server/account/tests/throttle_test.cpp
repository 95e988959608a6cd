/*
 * Checks the sliding window of failed logins with times passed in by hand, and that keys are
 * counted apart.
 */
#include "server/account/throttle.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(LoginThrottle, RefusesAfterMaxFailuresUntilTheWindowPasses) {
  LoginThrottle t(60);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(t.Allowed("member:a", 3, 1000));
    t.RecordFailure("member:a", 1000 + i);
  }
  EXPECT_FALSE(t.Allowed("member:a", 3, 1010));
  EXPECT_TRUE(t.Allowed("member:b", 3, 1010));
  // With a window of 60, only failures after 1001 still count, which leaves the one at 1002.
  EXPECT_TRUE(t.Allowed("member:a", 3, 1061));  // the first failure has left the window
  t.Clear("member:a");
  EXPECT_TRUE(t.Allowed("member:a", 1, 1010));
}

}  // namespace
}  // namespace ludo::account
