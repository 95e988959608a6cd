// Failed-login throttling: at most `max` failures per key within a sliding window. Keys are
// "member:<login id>" and "address:<peer>". Thread-safe; state is in memory (a restart forgets it).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ludo::account {

class LoginThrottle {
 public:
  LoginThrottle(std::int64_t window_seconds) : window_(window_seconds) {}

  // Whether `key` has fewer than `max` failures in the window ending at `now`.
  bool Allowed(const std::string& key, std::int64_t max, std::int64_t now);
  void RecordFailure(const std::string& key, std::int64_t now);
  void Clear(const std::string& key);

 private:
  void Prune(std::deque<std::int64_t>& times, std::int64_t now) const;

  std::int64_t window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> failures_;
};

}  // namespace ludo::account
