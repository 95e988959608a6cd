// Match tickets: the account server's signed word that a member may sit at an online table.
//
// The account server issues a ticket with the match-begin answer; the member's client hands it to
// the game server as its login password, and the game server checks it without asking anybody.
// A ticket binds a member's login id and a matchmaking pool to an expiry time and is signed with
// HMAC-SHA-256 (libsodium) under the secret both servers read from `ticket_secret_file`.
//
// Text form: "v1." + base64url(payload) + "." + base64url(mac), unpadded; payload is
// "EXPIRY\nMEMBER\nPOOL"; the MAC covers "ludo-ticket-v1\n" + payload. The text is printable ASCII
// and holds no secret, but it is a credential while it lives: never log it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludo {

struct TicketClaims {
  std::string member;           // the login id the ticket is for
  std::string pool;             // the matchmaking pool the account server named
  std::int64_t expires_at = 0;  // Unix seconds; the ticket is valid while now < expires_at
};

// Signs `claims` with `secret`. nullopt when the secret is empty or the member or pool is empty or
// holds a newline (such a ticket could not be read back).
std::optional<std::string> IssueTicket(std::string_view secret, const TicketClaims& claims);

enum class TicketStatus {
  kValid,
  kMissing,        // empty text
  kMalformed,      // not the text form, or the signature does not match
  kWrongMember,    // valid, but for another member
  kExpired,        // valid, but now >= expires_at
};

struct TicketCheck {
  TicketStatus status = TicketStatus::kMalformed;
  TicketClaims claims;  // filled when the signature matched (kValid, kWrongMember, kExpired)
};

// Checks `ticket` for `member` at `now` (Unix seconds). The signature is compared in constant time;
// an empty secret never accepts anything.
TicketCheck CheckTicket(std::string_view secret, std::string_view ticket, std::string_view member,
                        std::int64_t now);

// The login error text for a refusal (docs/protocol.md lists them); "" for kValid.
const char* TicketRefusalText(TicketStatus status);

}  // namespace ludo
