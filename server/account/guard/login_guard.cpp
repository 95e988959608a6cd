/*
 * Keeps two tables under one mutex: failures per login and address pair, and recent failure times
 * per address. Reserve checks the pair, then the address, and counts the attempt only if both let
 * it pass; Settle undoes that count after a success. Prune and Sweep rely on the caller holding
 * the lock and on times that do not run backwards.
 */
#include "server/account/guard/login_guard.h"

#include <algorithm>
#include <iterator>

namespace ludo::account {
namespace {

constexpr std::size_t kMaxEntries = 200000;  // past this, expired entries are swept
constexpr std::size_t kMaxTimesPerAddress = 100000;

std::string PairKey(const std::string& login_id, const std::string& address) { return login_id + '\n' + address; }

}  // namespace

// With the default values, 5 failures give 30 s, 6 give 60 s and 9 give 480 s; 10 would give 960 s
// and are cut to 900 s. The loop stops at the cap, so a huge count cannot overflow the product.
std::int64_t LoginGuard::Backoff(std::int64_t failures) const {
  std::int64_t extra = failures - config_.free_failures;
  std::int64_t wait = config_.backoff_ms;
  for (std::int64_t i = 0; i < extra && wait < config_.backoff_max_ms; ++i) wait *= 2;
  return std::min(wait, config_.backoff_max_ms);
}

void LoginGuard::Prune(Address& a, std::int64_t now_ms) const {
  while (!a.failures.empty() && a.failures.front() <= now_ms - config_.window_ms) a.failures.pop_front();
}

void LoginGuard::Sweep(std::int64_t now_ms) {
  if (pairs_.size() > kMaxEntries) {
    std::erase_if(pairs_, [&](const auto& kv) { return kv.second.last_ms <= now_ms - config_.window_ms; });
  }
  if (addresses_.size() > kMaxEntries) {
    for (auto it = addresses_.begin(); it != addresses_.end();) {
      Prune(it->second, now_ms);
      // An address with a slot still in the future is kept even without failures, since dropping
      // it would forget the queue.
      bool idle = it->second.failures.empty() && it->second.next_slot_ms <= now_ms;
      it = idle ? addresses_.erase(it) : std::next(it);
    }
  }
}

LoginVerdict LoginGuard::Reserve(const std::string& login_id, const std::string& address, std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  Sweep(now_ms);
  Pair& pair = pairs_[PairKey(login_id, address)];
  if (pair.failures > 0 && pair.last_ms <= now_ms - config_.window_ms) pair = Pair{};
  if (pair.failures >= config_.free_failures) {
    // A refused attempt changes neither count nor time, so retrying early does not lengthen the
    // wait.
    std::int64_t until = pair.last_ms + Backoff(pair.failures);
    if (now_ms < until) return {LoginVerdict::Kind::kBackOff, until - now_ms};
  }

  Address& a = addresses_[address];
  Prune(a, now_ms);
  std::int64_t wait = 0;
  if (static_cast<std::int64_t>(a.failures.size()) >= config_.address_failures) {
    // Each slowed attempt books the next free slot. With the defaults, attempts arriving together
    // wait 0, 1000, 2000 ms and so on up to 30000; the next would wait 31000 and is told to come
    // back in 1000 ms.
    std::int64_t slot = std::max(now_ms, a.next_slot_ms);
    wait = slot - now_ms;
    if (wait > config_.address_max_delay_ms) return {LoginVerdict::Kind::kBusy, wait - config_.address_max_delay_ms};
    a.next_slot_ms = slot + config_.address_interval_ms;
  }
  ++pair.failures;
  pair.last_ms = now_ms;
  if (a.failures.size() < kMaxTimesPerAddress) a.failures.push_back(now_ms);
  return {LoginVerdict::Kind::kGo, wait};
}

void LoginGuard::Settle(const std::string& login_id, const std::string& address, bool succeeded, std::int64_t now_ms) {
  if (!succeeded) return;  // already counted when reserved
  std::lock_guard lock(mutex_);
  pairs_.erase(PairKey(login_id, address));
  auto it = addresses_.find(address);
  if (it == addresses_.end()) return;
  Prune(it->second, now_ms);
  // Only one failure is taken back from the address, so one good login does not wipe out what
  // others there have run up.
  if (!it->second.failures.empty()) it->second.failures.pop_back();
}

}  // namespace ludo::account
