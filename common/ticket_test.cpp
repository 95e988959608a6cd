/*
 * Round-trips tickets through the two functions under test: a ticket from IssueTicket goes to
 * CheckTicket with a chosen secret, member and time, and the status and claims are compared.
 * Refusals are a table of cases built around one good ticket, each case changing a single input.
 * The last test covers input for which no ticket may be issued.
 */
#include "common/ticket.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

constexpr std::string_view kSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

std::string Issue(const TicketClaims& claims, std::string_view secret = kSecret) {
  auto ticket = IssueTicket(secret, claims);
  // A failed expectation does not stop the test, so value_or hands back an empty string instead of
  // reading an absent ticket.
  EXPECT_TRUE(ticket.has_value());
  return ticket.value_or("");
}

TEST(Ticket, ValidTicketGivesBackItsClaims) {
  std::string ticket = Issue({"LD1001", "Starter pool", 1000});
  // Time 999 is the last whole step before the expiry of 1000; the table below expects 1000 itself
  // to count as expired.
  TicketCheck check = CheckTicket(kSecret, ticket, "LD1001", 999);
  EXPECT_EQ(check.status, TicketStatus::kValid);
  EXPECT_EQ(check.claims.member, "LD1001");
  EXPECT_EQ(check.claims.pool, "Starter pool");
  EXPECT_EQ(check.claims.expires_at, 1000);
  EXPECT_EQ(ticket.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
            std::string::npos);
}

TEST(Ticket, RefusalsByCase) {
  std::string ticket = Issue({"LD1001", "p", 1000});
  std::string other_pool = Issue({"LD1001", "q", 1000});
  // The payload of one ticket with the signature of another.
  std::string spliced = ticket.substr(0, ticket.rfind('.')) + other_pool.substr(other_pool.rfind('.'));
  std::string flipped = ticket;
  // The new character must differ from the old one whatever it was: 'A' becomes 'B' and everything
  // else becomes 'A'.
  flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string secret, ticket, member;
    std::int64_t now;
    TicketStatus want;
  } cases[] = {
      {"empty", std::string(kSecret), "", "LD1001", 0, TicketStatus::kMissing},
      {"other secret", "another secret", ticket, "LD1001", 0, TicketStatus::kMalformed},
      {"empty secret", "", ticket, "LD1001", 0, TicketStatus::kMalformed},
      {"payload altered", std::string(kSecret), flipped, "LD1001", 0, TicketStatus::kMalformed},
      {"signature of another ticket", std::string(kSecret), spliced, "LD1001", 0, TicketStatus::kMalformed},
      {"no version", std::string(kSecret), ticket.substr(3), "LD1001", 0, TicketStatus::kMalformed},
      {"no signature", std::string(kSecret), ticket.substr(0, ticket.rfind('.')), "LD1001", 0,
       TicketStatus::kMalformed},
      {"plain password", std::string(kSecret), "hunter2", "LD1001", 0, TicketStatus::kMalformed},
      {"another member", std::string(kSecret), ticket, "LD1002", 0, TicketStatus::kWrongMember},
      {"member prefix", std::string(kSecret), ticket, "LD100", 0, TicketStatus::kWrongMember},
      {"at expiry", std::string(kSecret), ticket, "LD1001", 1000, TicketStatus::kExpired},
      {"after expiry", std::string(kSecret), ticket, "LD1001", 5000, TicketStatus::kExpired},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTicket(c.secret, c.ticket, c.member, c.now).status, c.want) << c.what;
  }
  EXPECT_STRNE(TicketRefusalText(TicketStatus::kExpired), "");
  EXPECT_STREQ(TicketRefusalText(TicketStatus::kValid), "");
}

TEST(Ticket, UnreadableClaimsAreNotIssued) {
  // A line break in the member, an empty pool and an empty secret must each be refused.
  EXPECT_FALSE(IssueTicket(kSecret, {"LD\n1", "p", 1}));
  EXPECT_FALSE(IssueTicket(kSecret, {"LD1", "", 1}));
  EXPECT_FALSE(IssueTicket("", {"LD1", "p", 1}));
}

}  // namespace
}  // namespace ludo
