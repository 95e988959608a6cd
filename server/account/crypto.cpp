/*
 * Wraps libsodium for password hashes, session tokens and the comparison of secrets. InitCrypto
 * has to succeed before the other functions are used.
 */
#include "server/account/crypto.h"

#include <sodium.h>

#include <vector>

namespace ludo::account {

// sodium_init returns 1 when it has already run, so only a negative result is a failure and a
// repeated call does no harm.
bool InitCrypto() { return sodium_init() >= 0; }

std::optional<std::string> HashPassword(std::string_view password, std::uint64_t opslimit, std::size_t memlimit) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), opslimit, memlimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return std::string(out);
}

// The hash text carries its own salt and cost limits, so hashes made under earlier limits still
// verify. STRBYTES counts the closing zero, hence a text of that length or more cannot be a valid
// hash.
bool VerifyPassword(std::string_view password, const std::string& hash) {
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  return std::string(hex);
}

// The digest has no key or salt, so the same token always gives the same text and can be looked up
// by it.
std::string TokenDigest(std::string_view token) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string(hex);
}

bool SecretEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Two empty values count as equal, so a caller must handle an unset secret before comparing.
  if (a.empty()) return true;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomText(std::size_t length, std::string_view alphabet) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    // randombytes_uniform avoids the bias a plain remainder would bring. `alphabet` must not be
    // empty, or the index would be out of range.
    out += alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
  }
  return out;
}

}  // namespace ludo::account
