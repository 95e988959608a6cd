/*
 * Issues and checks signed tickets that carry a member, a pool and an expiry time. IssueTicket
 * joins the claims into one text, signs it and encodes both parts; CheckTicket decodes them, signs
 * the payload again with the same secret and compares the results. The fields are parsed only
 * after the signature has matched, and member and time are judged last. No state is kept between
 * calls, so a ticket can be checked repeatedly until it expires.
 */
#include "common/ticket.h"

#include <charconv>
#include <vector>

#include <sodium.h>

namespace ludo {
namespace {

constexpr std::string_view kVersion = "v1.";
// Signed ahead of the payload but not sent, so that a MAC made with the same secret for another
// purpose does not pass as a ticket's. Changing it makes tickets already issued fail the check.
constexpr std::string_view kDomain = "ludo-ticket-v1\n";

using Mac = std::vector<unsigned char>;

// Reports failure instead of stopping the program: issuing then gives nullopt, and checking a
// non-empty ticket gives kMalformed.
bool EnsureSodium() { return sodium_init() >= 0; }

Mac Sign(std::string_view secret, std::string_view payload) {
  Mac mac(crypto_auth_hmacsha256_BYTES);
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(kDomain.data()), kDomain.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  return mac;
}

std::string ToBase64(const unsigned char* data, std::size_t size) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_ENCODED_LEN(size, kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, kVariant);
  // The encoded length counts the NUL as well: a 32-byte MAC takes 44 characters, of which 43
  // stay.
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text, std::size_t max_size) {
  std::vector<unsigned char> out(max_size);
  std::size_t size = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium stops at a character outside the alphabet without failing, so
  // comparing it with the end of the text is what refuses trailing characters, a further '.' among
  // them.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &size, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

// "EXPIRY\nMEMBER\nPOOL" -> claims; false when not of that form.
bool ParsePayload(std::string_view payload, TicketClaims* claims) {
  // May leave claims partly filled when it returns false; CheckTicket clears them in that case.
  auto first = payload.find('\n');
  if (first == std::string_view::npos) return false;
  auto second = payload.find('\n', first + 1);
  if (second == std::string_view::npos) return false;
  std::string_view expiry = payload.substr(0, first);
  auto [ptr, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), claims->expires_at);
  if (ec != std::errc() || ptr != expiry.data() + expiry.size() || expiry.empty()) return false;
  // For "1700000000\namit\nblue" the newlines are at 10 and 15, so the member is the 4 characters
  // from 11 on.
  claims->member = std::string(payload.substr(first + 1, second - first - 1));
  claims->pool = std::string(payload.substr(second + 1));
  // A third newline would end up inside the pool and is refused here, matching what IssueTicket
  // accepts.
  return !claims->member.empty() && !claims->pool.empty() && claims->pool.find('\n') == std::string::npos;
}

}  // namespace

std::optional<std::string> IssueTicket(std::string_view secret, const TicketClaims& claims) {
  if (!EnsureSodium() || secret.empty() || claims.member.empty() || claims.pool.empty() ||
      claims.member.find('\n') != std::string::npos || claims.pool.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  std::string payload = std::to_string(claims.expires_at) + "\n" + claims.member + "\n" + claims.pool;
  Mac mac = Sign(secret, payload);
  return std::string(kVersion) + ToBase64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) +
         "." + ToBase64(mac.data(), mac.size());
}

TicketCheck CheckTicket(std::string_view secret, std::string_view ticket, std::string_view member,
                        std::int64_t now) {
  TicketCheck result;
  if (ticket.empty()) {
    result.status = TicketStatus::kMissing;
    return result;
  }
  // The status is still kMalformed from its initializer, so each bare return from here on is a
  // refusal.
  if (!EnsureSodium() || secret.empty() || !ticket.starts_with(kVersion) || ticket.size() > 4096) return result;
  std::string_view body = ticket.substr(kVersion.size());
  auto dot = body.find('.');
  if (dot == std::string_view::npos) return result;
  // Decoded bytes are fewer than their base64 characters, so body.size() is room enough.
  auto payload = FromBase64(body.substr(0, dot), body.size());
  // The spare byte lets a MAC of 33 bytes decode and then fail the size test below; a longer one
  // already fails in decoding.
  auto mac = FromBase64(body.substr(dot + 1), crypto_auth_hmacsha256_BYTES + 1);
  if (!payload || !mac || mac->size() != crypto_auth_hmacsha256_BYTES) return result;
  std::string_view payload_text(reinterpret_cast<const char*>(payload->data()), payload->size());
  Mac expected = Sign(secret, payload_text);
  if (sodium_memcmp(expected.data(), mac->data(), expected.size()) != 0) return result;
  if (!ParsePayload(payload_text, &result.claims)) {
    result.claims = {};
    return result;
  }
  // The member is tested first, so an expired ticket of somebody else gives kWrongMember. A ticket
  // checked at exactly expires_at has expired.
  if (result.claims.member != member) {
    result.status = TicketStatus::kWrongMember;
  } else if (now >= result.claims.expires_at) {
    result.status = TicketStatus::kExpired;
  } else {
    result.status = TicketStatus::kValid;
  }
  return result;
}

const char* TicketRefusalText(TicketStatus status) {
  switch (status) {
    case TicketStatus::kValid: return "";
    case TicketStatus::kMissing: return "a ticket from the account server is needed to play online";
    case TicketStatus::kMalformed: return "the ticket is not valid";
    case TicketStatus::kWrongMember: return "the ticket belongs to another member";
    case TicketStatus::kExpired: return "the ticket has expired";
  }
  // Reached only for a value that is none of the enumerators, which is refused like a malformed
  // ticket.
  return "the ticket is not valid";
}

}  // namespace ludo
