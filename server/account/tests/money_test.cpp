/*
 * Checks money held as whole hundredths: its text form and the share taken by a rate in basis
 * points.
 */
#include "server/account/money.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(FormatMoney, TwoDecimals) {
  EXPECT_EQ(FormatMoney(0), "0.00");
  EXPECT_EQ(FormatMoney(5), "0.05");
  EXPECT_EQ(FormatMoney(125000), "1250.00");
  EXPECT_EQ(FormatMoney(-2550), "-25.50");
}

TEST(ApplyRate, BasisPointsRoundDown) {
  EXPECT_EQ(ApplyRate(250000, 1000), 25000);
  // 333 * 500 / 10000 is 16.65, and the fraction is dropped.
  EXPECT_EQ(ApplyRate(333, 500), 16);
  EXPECT_EQ(ApplyRate(100, 0), 0);
}

}  // namespace
}  // namespace ludo::account
