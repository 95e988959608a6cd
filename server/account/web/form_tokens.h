// Anti-forgery tokens for the browser pages' forms (the signed double-submit pattern).
//
// A browser holds a random id in a cookie; every form it is shown carries a hidden token that names
// the form, the browser id, a random nonce and an expiry time, signed with HMAC-SHA-256 under a key
// made at random when the server starts (so no key is configured, and a restart voids open forms).
// A token is taken once: redeeming it a second time answers kUsed. The used nonces are remembered
// until their expiry, at most `max_remembered` of them (the soonest to expire are forgotten first).
//
// Thread-safe: the server's threads share one instance.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace ludo::account::web {

class FormTokens {
 public:
  enum class Verdict { kOk, kForged, kExpired, kUsed };

  // `now` gives seconds since the epoch (tests pass a manual clock).
  FormTokens(std::int64_t lifetime_seconds, std::size_t max_remembered, std::function<std::int64_t()> now);

  // A new browser id: 32 random hex digits, for the cookie.
  static std::string NewBrowserId();
  // Whether `id` has the shape NewBrowserId() gives.
  static bool IsBrowserId(std::string_view id);

  // A token for one showing of `form` to `browser`.
  std::string Issue(std::string_view form, std::string_view browser);
  // Checks a token sent back with `form` by `browser`; on kOk the token is used up.
  Verdict Redeem(std::string_view form, std::string_view browser, std::string_view token);

  std::int64_t lifetime_seconds() const { return lifetime_; }

 private:
  std::string Mac(std::string_view form, std::string_view browser, std::string_view nonce, std::string_view expiry) const;

  std::int64_t lifetime_;
  std::size_t max_remembered_;
  std::function<std::int64_t()> now_;
  unsigned char key_[32];
  std::mutex mu_;
  std::unordered_set<std::string> used_;                 // nonces redeemed and not yet expired
  std::set<std::pair<std::int64_t, std::string>> by_expiry_;  // the same, soonest expiry first
};

}  // namespace ludo::account::web
