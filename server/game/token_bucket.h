// A request budget per connection: `rate` requests a second on average, `burst` at once.
//
// The caller passes the time, so the bucket is exact under a test's clock.
#pragma once

#include <algorithm>
#include <chrono>

namespace ludo::game {

class TokenBucket {
 public:
  using Clock = std::chrono::steady_clock;

  TokenBucket(double rate, double burst, Clock::time_point now)
      : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

  // Spends one request; false when the budget is used up (the request must be refused).
  bool Take(Clock::time_point now) {
    std::chrono::duration<double> elapsed = now - last_;
    last_ = now;
    tokens_ = std::min(burst_, tokens_ + std::max(0.0, elapsed.count()) * rate_);
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
  }

 private:
  double rate_;
  double burst_;
  double tokens_;
  Clock::time_point last_;
};

}  // namespace ludo::game
