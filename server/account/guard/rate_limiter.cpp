/*
 * Keeps the times of accepted events per key and refuses a new one while the window is full.
 */
#include "server/account/guard/rate_limiter.h"

#include <iterator>

namespace ludo::account {

void RateLimiter::Prune(std::deque<std::int64_t>& times, std::int64_t now_ms) const {
  while (!times.empty() && times.front() <= now_ms - window_ms_) times.pop_front();
}

bool RateLimiter::TryTake(const std::string& key, std::int64_t now_ms, std::int64_t* retry_ms) {
  std::lock_guard lock(mutex_);
  // The sweep must come before the lookup below, as it would erase a new key's empty list while
  // `times` still refers to it.
  if (events_.size() > 100000) {
    for (auto it = events_.begin(); it != events_.end();) {
      Prune(it->second, now_ms);
      it = it->second.empty() ? events_.erase(it) : std::next(it);
    }
  }
  auto& times = events_[key];
  Prune(times, now_ms);
  if (static_cast<std::int64_t>(times.size()) >= max_) {
    // With a window of 1000 ms, a maximum of 2 and events at 0 and 400, a try at 700 is told to
    // wait 300. `max_` must be at least 1, or front() would read an empty list.
    if (retry_ms) *retry_ms = times.front() + window_ms_ - now_ms;
    return false;
  }
  times.push_back(now_ms);
  return true;
}

}  // namespace ludo::account
