// When a device away from its table tries again, and when it stops: on a manual clock.
#include <gtest/gtest.h>

#include <optional>

#include "client/online/rejoin_schedule.h"

namespace ludo::online {
namespace {

TEST(RejoinScheduleTest, AttemptsBackOffAndStopWhenTheGracePeriodEnds) {
  RejoinSchedule schedule(10);
  EXPECT_FALSE(schedule.NextAttempt());  // nothing to do while connected
  schedule.Lost(100);
  EXPECT_EQ(schedule.NextAttempt(), 100);  // at once

  // Each failure at time t: the next attempt is due at t + the back-off.
  struct Step {
    double failedAt;
    std::optional<double> next;
  };
  const Step steps[] = {
      {100.2, 100.7},  // 0.5 s
      {101.0, 102.0},  // 1 s
      {102.5, 104.5},  // then every 2 s
      {105.0, 107.0},
      {108.5, std::nullopt},  // 110.5 is past the window (100 + 10)
  };
  for (const Step& s : steps) {
    schedule.Failed(s.failedAt);
    EXPECT_EQ(schedule.NextAttempt(), s.next) << "after a failure at " << s.failedAt;
  }
  EXPECT_FALSE(schedule.Expired(109.9));
  EXPECT_TRUE(schedule.Expired(110));
}

TEST(RejoinScheduleTest, ASecondDropKeepsTheFirstWindowAndComingBackOpensANewOne) {
  RejoinSchedule schedule(20);
  schedule.Lost(0);
  schedule.Failed(1);
  schedule.Lost(5);  // lost again while trying: the server counts from the first drop
  EXPECT_EQ(schedule.deadline(), 20);
  EXPECT_EQ(schedule.NextAttempt(), 1.5);

  schedule.Back();
  EXPECT_FALSE(schedule.away());
  EXPECT_FALSE(schedule.NextAttempt());
  EXPECT_FALSE(schedule.Expired(1000));
  schedule.Lost(50);
  EXPECT_EQ(schedule.deadline(), 70);
  EXPECT_EQ(schedule.NextAttempt(), 50);
  EXPECT_EQ(schedule.failures(), 0);
}

}  // namespace
}  // namespace ludo::online
