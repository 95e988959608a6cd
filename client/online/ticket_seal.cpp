/*
 * Turns a password and a salt into a key, then seals and opens tickets with it through libsodium,
 * with salts and sealed texts passed as hex. NewSalt and Derive initialise the library; Seal and
 * Open rely on that, since a key can only come from Derive or a copy. Seal and Open share one byte
 * layout, nonce then tag then cipher text, so a change to one must be matched in the other.
 */
#include "client/online/ticket_seal.h"

#include <sodium.h>

#include <vector>

namespace ludo::online {
namespace {

static_assert(TicketKey::kKeyBytes == crypto_secretbox_KEYBYTES);

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so repeated
// calls pass.
bool EnsureSodium() { return sodium_init() >= 0; }

std::string Hex(const unsigned char* data, std::size_t size) {
  // sodium_bin2hex also writes a closing NUL: 16 bytes need room for 33 characters, and pop_back
  // leaves 32.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, size);
  out.pop_back();
  return out;
}

std::optional<std::vector<unsigned char>> Unhex(const std::string& hex) {
  // Empty text counts as zero bytes, not as an error; Derive and Open then refuse it by its size.
  if (hex.empty()) return std::vector<unsigned char>();
  std::vector<unsigned char> out(hex.size() / 2);
  std::size_t size = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_hex2bin can stop at a non-hex character and still report success,
  // so the end position and the size are checked too.
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &size, &end) != 0 ||
      end != hex.data() + hex.size() || size != out.size()) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::string TicketKey::NewSalt() {
  if (!EnsureSodium()) return "";
  unsigned char salt[crypto_pwhash_SALTBYTES];
  randombytes_buf(salt, sizeof salt);
  return Hex(salt, sizeof salt);
}

std::optional<TicketKey> TicketKey::Derive(const std::string& password, const std::string& saltHex) {
  if (!EnsureSodium()) return std::nullopt;
  const std::optional<std::vector<unsigned char>> salt = Unhex(saltHex);
  if (!salt || salt->size() != crypto_pwhash_SALTBYTES) return std::nullopt;
  TicketKey key;
  // The same inputs and limits give the same key. Changing the limits or the algorithm would leave
  // tickets sealed earlier impossible to open.
  if (crypto_pwhash(key.key_.data(), key.key_.size(), password.data(), password.size(), salt->data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  key.salt_ = saltHex;
  return key;
}

TicketKey::TicketKey(const TicketKey& other) : key_(other.key_), salt_(other.salt_) {}

TicketKey& TicketKey::operator=(const TicketKey& other) {
  key_ = other.key_;
  salt_ = other.salt_;
  return *this;
}

// sodium_memzero is not optimised away as a plain memset before destruction could be. Each copy
// wipes its own bytes.
TicketKey::~TicketKey() { sodium_memzero(key_.data(), key_.size()); }

std::string TicketKey::Seal(const std::string& ticket) const {
  // A 10-character ticket takes 24 + 16 + 10 = 50 bytes, hence 100 hex characters.
  std::vector<unsigned char> out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + ticket.size());
  randombytes_buf(out.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(ticket.data()),
                        ticket.size(), out.data(), key_.data());
  return Hex(out.data(), out.size());
}

std::optional<std::string> TicketKey::Open(const std::string& sealedHex) const {
  const std::optional<std::vector<unsigned char>> sealed = Unhex(sealedHex);
  // The size check must precede the subtractions below, which would wrap around on a shorter
  // input. Exactly 40 bytes is allowed and stands for an empty ticket.
  if (!sealed || sealed->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  const std::size_t boxSize = sealed->size() - crypto_secretbox_NONCEBYTES;
  std::string ticket(boxSize - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(ticket.data()),
                                 sealed->data() + crypto_secretbox_NONCEBYTES, boxSize, sealed->data(),
                                 key_.data()) != 0) {
    return std::nullopt;
  }
  return ticket;
}

}  // namespace ludo::online
