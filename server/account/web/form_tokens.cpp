/*
 * Issues and redeems signed one-time form tokens of the shape nonce-expiry-mac. Issue signs the
 * form, browser id, nonce and expiry with Mac; Redeem splits the token, recomputes the signature
 * from the form and browser it is given, and then checks expiry and earlier use. The key is set
 * once in the constructor, while the record of used nonces is shared between threads and guarded
 * by mu_.
 */
#include "server/account/web/form_tokens.h"

#include <sodium.h>

#include <charconv>

namespace ludo::account::web {
namespace {

constexpr std::size_t kNonceBytes = 16;

std::string Hex(const unsigned char* bytes, std::size_t n) {
  // sodium_bin2hex also writes a terminating NUL, so the buffer has one extra place that is
  // removed afterwards.
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

bool IsLowerHex(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

FormTokens::FormTokens(std::int64_t lifetime_seconds, std::size_t max_remembered, std::function<std::int64_t()> now)
    : lifetime_(lifetime_seconds), max_remembered_(max_remembered), now_(std::move(now)) {
  crypto_auth_hmacsha256_keygen(key_);
}

std::string FormTokens::NewBrowserId() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

bool FormTokens::IsBrowserId(std::string_view id) { return IsLowerHex(id, 32); }

std::string FormTokens::Mac(std::string_view form, std::string_view browser, std::string_view nonce,
                            std::string_view expiry) const {
  // Each part is of known characters (no NUL), so NUL separators keep the parts apart.
  std::string message;
  // Without separators, "ab" with "c" and "a" with "bc" would sign the same bytes.
  for (std::string_view part : {form, browser, nonce, expiry}) {
    message.append(part);
    message.push_back('\0');
  }
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(), key_);
  return Hex(mac, sizeof mac);
}

std::string FormTokens::Issue(std::string_view form, std::string_view browser) {
  unsigned char bytes[kNonceBytes];
  randombytes_buf(bytes, sizeof bytes);
  std::string nonce = Hex(bytes, sizeof bytes);
  std::string expiry = std::to_string(now_() + lifetime_);
  return nonce + "-" + expiry + "-" + Mac(form, browser, nonce, expiry);
}

FormTokens::Verdict FormTokens::Redeem(std::string_view form, std::string_view browser, std::string_view token) {
  // The first two dashes split the token; a further one falls into the mac and fails the hex
  // check.
  auto first = token.find('-');
  auto second = first == std::string_view::npos ? first : token.find('-', first + 1);
  if (second == std::string_view::npos) return Verdict::kForged;
  std::string_view nonce = token.substr(0, first), expiry = token.substr(first + 1, second - first - 1),
                   mac = token.substr(second + 1);
  if (!IsLowerHex(nonce, kNonceBytes * 2) || !IsLowerHex(mac, crypto_auth_hmacsha256_BYTES * 2) ||
      !IsBrowserId(browser)) {
    return Verdict::kForged;
  }
  std::int64_t expires = 0;
  auto [end, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expires);
  // The whole text must be a number, and at most 18 characters always fit in 64 bits.
  if (ec != std::errc() || end != expiry.data() + expiry.size() || expiry.empty() || expiry.size() > 18) {
    return Verdict::kForged;
  }
  std::string expected = Mac(form, browser, nonce, expiry);
  // The comparison takes the same time wherever the strings differ. It reads expected.size() bytes
  // of mac, which the length check above guarantees.
  if (sodium_memcmp(expected.data(), mac.data(), expected.size()) != 0) return Verdict::kForged;

  // Expiry is judged only after the signature, so kExpired and kUsed are answered only for tokens
  // signed with this key.
  std::int64_t now = now_();
  if (expires <= now) return Verdict::kExpired;
  std::lock_guard lock(mu_);
  // Expired nonces need no remembering, as their tokens are refused above.
  while (!by_expiry_.empty() && by_expiry_.begin()->first <= now) {
    used_.erase(by_expiry_.begin()->second);
    by_expiry_.erase(by_expiry_.begin());
  }
  std::string key(nonce);
  if (used_.count(key)) return Verdict::kUsed;
  // This return also keeps the loop below from reading the front of an empty set.
  if (max_remembered_ == 0) return Verdict::kOk;
  while (used_.size() >= max_remembered_) {
    used_.erase(by_expiry_.begin()->second);
    by_expiry_.erase(by_expiry_.begin());
  }
  // used_ and by_expiry_ must change together. The key is copied here first, then moved into the
  // second set.
  used_.insert(key);
  by_expiry_.emplace(expires, std::move(key));
  return Verdict::kOk;
}

}  // namespace ludo::account::web
