// TicketKey: the key that seals a member's game-server ticket where the device keeps it (the saved
// running table), so the file alone never lets anyone into a table.
//
// The key is derived from the member's password (argon2id at libsodium's interactive limits, with a
// random salt of its own) and only ever kept in memory; the password itself is not kept. A sealed
// ticket is the hex text of a random nonce followed by the secretbox of the ticket (XSalsa20-Poly1305):
// it opens only with the same password and salt, and any changed byte makes it fail to open. The key
// bytes are wiped when a key is dropped. No engine, no files: derive, seal, open.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace ludo::online {

class TicketKey {
 public:
  static constexpr std::size_t kKeyBytes = 32;

  // A fresh random salt, as hex.
  static std::string NewSalt();
  // The key of `password` with `saltHex` (from NewSalt). Nothing when the salt is not one or the
  // derivation fails (it needs about 64 MiB).
  static std::optional<TicketKey> Derive(const std::string& password, const std::string& saltHex);

  TicketKey(const TicketKey& other);
  TicketKey& operator=(const TicketKey& other);
  ~TicketKey();

  const std::string& salt() const { return salt_; }
  // The sealed text of `ticket` (a new nonce every time).
  std::string Seal(const std::string& ticket) const;
  // The ticket again; nothing when `sealedHex` was sealed by another key, is damaged or is no hex.
  std::optional<std::string> Open(const std::string& sealedHex) const;

 private:
  TicketKey() = default;
  std::array<unsigned char, kKeyBytes> key_{};
  std::string salt_;
};

}  // namespace ludo::online
