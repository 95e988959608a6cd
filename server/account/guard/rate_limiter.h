// RateLimiter: at most `max` events per key within a sliding window (registrations per address,
// help-desk tickets per member). Times are milliseconds on any clock the caller keeps. Thread-safe;
// in memory only; memory is bounded by `max` times per key and a sweep of idle keys.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ludo::account {

class RateLimiter {
 public:
  RateLimiter(std::int64_t max, std::int64_t window_ms) : max_(max), window_ms_(window_ms) {}

  // Records an event for `key` at `now_ms` and returns true, or returns false (recording nothing)
  // when `key` already has `max` events in the window; `retry_ms` then gets the wait until a place
  // frees up.
  bool TryTake(const std::string& key, std::int64_t now_ms, std::int64_t* retry_ms = nullptr);

 private:
  void Prune(std::deque<std::int64_t>& times, std::int64_t now_ms) const;

  std::int64_t max_, window_ms_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> events_;
};

}  // namespace ludo::account
