// LoginGuard: decides, before any password is hashed, whether a login attempt may go ahead.
//
// Failures are counted per (login id, client address) pair: the first `free_failures` cost nothing,
// then each further attempt from that pair must wait a back-off that doubles with every failure
// (from `backoff_ms` up to `backoff_max_ms`). So a guesser locks only its own address out of the
// member it guesses at, never the member itself.
//
// Failures from one address are counted too. Past `address_failures` the address is slowed, never
// refused on its own account: its attempts go ahead one per `address_interval_ms`, each told how long
// to wait first. An attempt that would have to wait longer than `address_max_delay_ms` is answered
// busy (the queue of that address is full).
//
// An attempt is counted as a failure the moment it is reserved, so parallel guesses cannot all pass
// the check while the first is still being hashed; Settle(success) takes that count back and clears
// the pair. Failures older than `window_ms` are forgotten. Times are milliseconds on any clock the
// caller keeps. Thread-safe; in memory only (a restart forgets it); memory is bounded.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ludo::account {

struct LoginGuardConfig {
  std::int64_t free_failures = 5;
  std::int64_t backoff_ms = 30000;
  std::int64_t backoff_max_ms = 900000;
  std::int64_t address_failures = 100;
  std::int64_t address_interval_ms = 1000;
  std::int64_t address_max_delay_ms = 30000;
  std::int64_t window_ms = 900000;
};

struct LoginVerdict {
  enum class Kind {
    kGo,       // check the password after `wait_ms`
    kBackOff,  // this pair has failed too often: refused for `wait_ms`
    kBusy,     // this address has too many attempts queued: refused for `wait_ms`
  };
  Kind kind = Kind::kGo;
  std::int64_t wait_ms = 0;
};

class LoginGuard {
 public:
  explicit LoginGuard(LoginGuardConfig config) : config_(config) {}

  // Reserves an attempt of `login_id` from `address` at `now_ms` (counted as a failure until settled).
  LoginVerdict Reserve(const std::string& login_id, const std::string& address, std::int64_t now_ms);
  // The outcome of an attempt that Reserve let go ahead.
  void Settle(const std::string& login_id, const std::string& address, bool succeeded, std::int64_t now_ms);

 private:
  struct Pair {
    std::int64_t failures = 0;
    std::int64_t last_ms = 0;
  };
  struct Address {
    std::deque<std::int64_t> failures;  // times, oldest first
    std::int64_t next_slot_ms = 0;
  };

  std::int64_t Backoff(std::int64_t failures) const;
  void Prune(Address& a, std::int64_t now_ms) const;
  void Sweep(std::int64_t now_ms);

  LoginGuardConfig config_;
  std::mutex mutex_;
  std::unordered_map<std::string, Pair> pairs_;
  std::unordered_map<std::string, Address> addresses_;
};

}  // namespace ludo::account
