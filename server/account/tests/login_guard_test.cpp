#include "server/account/guard/login_guard.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

using Kind = LoginVerdict::Kind;

LoginGuardConfig Small() {
  LoginGuardConfig c;
  c.free_failures = 3;
  c.backoff_ms = 1000;
  c.backoff_max_ms = 8000;
  c.address_failures = 10;
  c.address_interval_ms = 500;
  c.address_max_delay_ms = 2000;
  c.window_ms = 60000;
  return c;
}

TEST(LoginGuard, FailuresBackOffPerMemberAndAddressWithGrowingWaits) {
  LoginGuard g(Small());
  std::int64_t t = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.Reserve("LD1", "10.0.0.9", t).kind, Kind::kGo) << i;
    g.Settle("LD1", "10.0.0.9", false, t);
  }
  // The fourth attempt from that address waits 1 s, then 2 s, 4 s, and never more than 8 s.
  for (std::int64_t wait : {1000, 2000, 4000, 8000, 8000}) {
    LoginVerdict v = g.Reserve("LD1", "10.0.0.9", t);
    EXPECT_EQ(v.kind, Kind::kBackOff);
    EXPECT_EQ(v.wait_ms, wait);
    t += wait;
    EXPECT_EQ(g.Reserve("LD1", "10.0.0.9", t).kind, Kind::kGo) << "after " << wait;
    g.Settle("LD1", "10.0.0.9", false, t);
  }
  // The member is not locked out: the same member from another address, and another member from
  // the guesser's address, go ahead.
  EXPECT_EQ(g.Reserve("LD1", "10.0.0.7", t).kind, Kind::kGo);
  EXPECT_EQ(g.Reserve("LD2", "10.0.0.9", t).kind, Kind::kGo);
}

TEST(LoginGuard, AttemptsCountBeforeTheirOutcomeSoParallelGuessesStop) {
  LoginGuard g(Small());
  int allowed = 0;
  for (int i = 0; i < 50; ++i) allowed += g.Reserve("LD1", "10.0.0.9", 0).kind == Kind::kGo;
  EXPECT_EQ(allowed, 3);
}

TEST(LoginGuard, ASuccessClearsThePairAndTheWindowForgets) {
  LoginGuard g(Small());
  for (int i = 0; i < 3; ++i) g.Reserve("LD1", "a", 0);
  EXPECT_EQ(g.Reserve("LD1", "a", 0).kind, Kind::kBackOff);
  EXPECT_EQ(g.Reserve("LD1", "a", 60000).kind, Kind::kGo) << "failures older than the window are forgotten";
  g.Settle("LD1", "a", true, 60000);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Reserve("LD1", "a", 60001).kind, Kind::kGo) << i;
}

TEST(LoginGuard, AnAddressOverItsLimitIsSlowedNotLockedOut) {
  LoginGuard g(Small());
  // Ten members guessed once each from one address: its limit is reached.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Reserve("LD" + std::to_string(i), "proxy", 0).kind, Kind::kGo);
  // A member with the right password from that address still goes ahead, one attempt per 500 ms.
  std::int64_t expected_wait = 0;
  for (int i = 0; i < 5; ++i) {
    LoginVerdict v = g.Reserve("LD100", "proxy", 0);
    if (i >= 3) break;  // the pair's own free failures are three
    EXPECT_EQ(v.kind, Kind::kGo);
    EXPECT_EQ(v.wait_ms, expected_wait);
    expected_wait += 500;
  }
  // Past the longest delay the address is told to come back, which is not a lock-out of a member.
  for (int i = 0; i < 3; ++i) g.Reserve("LD" + std::to_string(200 + i), "proxy", 0);
  LoginVerdict busy = g.Reserve("LD300", "proxy", 0);
  EXPECT_EQ(busy.kind, Kind::kBusy);
  EXPECT_GT(busy.wait_ms, 0);
  // Time passes and slots free up.
  EXPECT_EQ(g.Reserve("LD300", "proxy", 5000).kind, Kind::kGo);
  // Other addresses are untouched.
  LoginVerdict other = g.Reserve("LD300", "elsewhere", 0);
  EXPECT_EQ(other.kind, Kind::kGo);
  EXPECT_EQ(other.wait_ms, 0);
}

}  // namespace
}  // namespace ludo::account
