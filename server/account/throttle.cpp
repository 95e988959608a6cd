/*
 * Keeps a deque of failure times for each key and decides by counting those still in the window.
 * Callers ask Allowed before an attempt and report a failed one through RecordFailure; Clear wipes
 * a key's record.
 */
#include "server/account/throttle.h"

namespace ludo::account {

// Expects mutex_ to be held and the oldest time in front. With a window of 60, a failure at 1000
// counts until 1059 and is dropped at 1060.
void LoginThrottle::Prune(std::deque<std::int64_t>& times, std::int64_t now) const {
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
}

bool LoginThrottle::Allowed(const std::string& key, std::int64_t max, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(key);
  if (it == failures_.end()) return true;
  Prune(it->second, now);
  return static_cast<std::int64_t>(it->second.size()) < max;
}

void LoginThrottle::RecordFailure(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (failures_.size() > 100000) {
    // Bounded memory under a flood of names: forget keys whose failures have all expired.
    for (auto it = failures_.begin(); it != failures_.end();) {
      Prune(it->second, now);
      it = it->second.empty() ? failures_.erase(it) : std::next(it);
    }
  }
  auto& times = failures_[key];
  Prune(times, now);
  // The cap bounds the memory one key can take.
  if (times.size() < 10000) times.push_back(now);
}

void LoginThrottle::Clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

}  // namespace ludo::account
