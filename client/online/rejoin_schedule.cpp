/*
 * Tracks one absence from Lost to Back, each Failed moving the next due time.
 */
#include "client/online/rejoin_schedule.h"

namespace ludo::online {

void RejoinSchedule::Lost(double now) {
  if (away_) return;
  away_ = true;
  lostAt_ = now;
  next_ = now;
  failures_ = 0;
}

void RejoinSchedule::Back() {
  away_ = false;
  failures_ = 0;
}

void RejoinSchedule::Failed(double now) {
  if (!away_) return;
  ++failures_;
  next_ = now + BackOff(failures_);
}

std::optional<double> RejoinSchedule::NextAttempt() const {
  // With 60 s grace and Lost(10), the deadline is 70; a third failure at 69 gives 71, so none.
  if (!away_ || next_ >= deadline()) return std::nullopt;
  return next_;
}

double RejoinSchedule::BackOff(int failures) {
  if (failures <= 1) return 0.5;
  if (failures == 2) return 1.0;
  return 2.0;
}

}  // namespace ludo::online
