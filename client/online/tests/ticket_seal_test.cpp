// The ticket's seal: what one password and salt seal opens again with them only, and any changed
// byte of the sealed text makes it fail to open.
#include <gtest/gtest.h>

#include "client/online/ticket_seal.h"

namespace ludo::online {
namespace {

constexpr char kTicket[] = "v1.eyJtIjoiTEQxMDAxIn0.c2lnbmF0dXJl";

TEST(TicketSealTest, ASealedTicketOpensWithTheSamePasswordAndSaltOnly) {
  const std::string salt = TicketKey::NewSalt();
  ASSERT_EQ(salt.size(), 32u);
  EXPECT_NE(TicketKey::NewSalt(), salt);
  const std::optional<TicketKey> key = TicketKey::Derive("correct horse", salt);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->salt(), salt);

  const std::string sealed = key->Seal(kTicket);
  EXPECT_EQ(sealed.find(kTicket), std::string::npos);
  EXPECT_NE(key->Seal(kTicket), sealed);  // a new nonce every time
  EXPECT_EQ(key->Open(sealed), kTicket);
  // The same password and salt give the same key again (a restarted app).
  EXPECT_EQ(TicketKey::Derive("correct horse", salt)->Open(sealed), kTicket);

  EXPECT_FALSE(TicketKey::Derive("correct horsf", salt)->Open(sealed));
  EXPECT_FALSE(TicketKey::Derive("correct horse", TicketKey::NewSalt())->Open(sealed));
}

TEST(TicketSealTest, AChangedByteOrTextThatIsNoSealFailsToOpen) {
  const std::optional<TicketKey> key = TicketKey::Derive("pw", TicketKey::NewSalt());
  ASSERT_TRUE(key);
  const std::string sealed = key->Seal(kTicket);
  for (std::size_t i = 0; i < sealed.size(); ++i) {  // nonce, tag and box alike
    std::string changed = sealed;
    changed[i] = changed[i] == '0' ? '1' : '0';
    EXPECT_FALSE(key->Open(changed)) << "byte " << i / 2;
  }
  for (const std::string& text : {std::string(), sealed.substr(0, 10), sealed.substr(1), sealed + "0", sealed + "zz",
                                  std::string(kTicket)}) {
    EXPECT_FALSE(key->Open(text)) << text;
  }
  EXPECT_FALSE(TicketKey::Derive("pw", "abcd"));  // no salt of the right size
  EXPECT_FALSE(TicketKey::Derive("pw", std::string(32, 'x')));
}

}  // namespace
}  // namespace ludo::online
