// SessionCache: the members behind recently checked session tokens, kept in memory, so that most
// member requests authenticate without a store transaction.
//
// An entry is keyed by the token's digest and lives until the session's own expiry or `max_age`
// seconds after it was read from the store, whichever comes first: a session ended elsewhere (by
// another server process on the same store) is honoured for at most `max_age` seconds. Sessions this
// process ends are forgotten at once (ForgetMember). A read that raced with ForgetMember is not
// cached: Put takes the generation the caller saw before it read the store, and refuses the entry
// when a ForgetMember came in between. At most `capacity` entries are kept; when full, expired
// entries go first, then the cache is emptied. `max_age` 0 keeps nothing. Times are seconds since the
// epoch, passed in. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ludo::account {

struct CachedSession {
  std::int64_t member_id = 0;
  std::string login_id, name;
  bool active = false;  // as read with the session: may be up to max_age old
};

class SessionCache {
 public:
  SessionCache(std::int64_t max_age_seconds, std::size_t capacity);

  std::optional<CachedSession> Find(const std::string& digest, std::int64_t now);
  // The generation to hand to Put for a store read that starts now.
  std::uint64_t Generation();
  void Put(const std::string& digest, const CachedSession& session, std::int64_t session_expires_at,
           std::int64_t now, std::uint64_t generation);
  // Forgets every session of the member except the one of `keep_digest` (empty: all of them).
  void ForgetMember(std::int64_t member_id, const std::string& keep_digest = {});
  std::size_t size();

 private:
  struct Entry {
    CachedSession session;
    std::int64_t until = 0;  // exclusive: the entry serves while now < until
  };

  const std::int64_t max_age_;
  const std::size_t capacity_;
  std::mutex mu_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t generation_ = 0;
};

}  // namespace ludo::account
