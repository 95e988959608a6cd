/*
 * Keeps recently checked sessions in a hash map under one mutex, which also guards the generation
 * counter. After a miss in Find, a caller takes Generation, reads the store and hands that number
 * to Put. ForgetMember raises the counter, which turns a Put begun before it into a no-op.
 */
#include "server/account/session_cache.h"

#include <algorithm>

namespace ludo::account {

SessionCache::SessionCache(std::int64_t max_age_seconds, std::size_t capacity)
    : max_age_(max_age_seconds), capacity_(capacity) {}

std::optional<CachedSession> SessionCache::Find(const std::string& digest, std::int64_t now) {
  std::lock_guard lock(mu_);
  auto it = entries_.find(digest);
  if (it == entries_.end()) return std::nullopt;
  if (now >= it->second.until) {
    entries_.erase(it);
    return std::nullopt;
  }
  return it->second.session;
}

std::uint64_t SessionCache::Generation() {
  std::lock_guard lock(mu_);
  return generation_;
}

void SessionCache::Put(const std::string& digest, const CachedSession& session, std::int64_t session_expires_at,
                       std::int64_t now, std::uint64_t generation) {
  if (max_age_ <= 0 || capacity_ == 0) return;
  // With max_age 60 and now 1000, a session ending at 1030 is kept until 1030, one ending at 5000
  // until 1060.
  std::int64_t until = std::min(session_expires_at, now + max_age_);
  if (until <= now) return;
  std::lock_guard lock(mu_);
  if (generation != generation_) return;
  // Overwriting a known digest does not grow the map, so it evicts nothing.
  if (entries_.size() >= capacity_ && !entries_.count(digest)) {
    std::erase_if(entries_, [now](const auto& e) { return now >= e.second.until; });
    if (entries_.size() >= capacity_) entries_.clear();
  }
  entries_[digest] = Entry{session, until};
}

void SessionCache::ForgetMember(std::int64_t member_id, const std::string& keep_digest) {
  std::lock_guard lock(mu_);
  // One counter serves all members, so other members' pending Puts are refused too.
  ++generation_;
  std::erase_if(entries_, [&](const auto& e) { return e.second.session.member_id == member_id && e.first != keep_digest; });
}

std::size_t SessionCache::size() {
  std::lock_guard lock(mu_);
  return entries_.size();
}

}  // namespace ludo::account
