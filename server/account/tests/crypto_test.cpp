/*
 * Checks password hashing, session tokens, secret comparison and random text. The tests that hash
 * or draw random data call InitCrypto first, so each can run alone.
 */
#include "server/account/crypto.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(Crypto, PasswordHashesAreArgon2idAndVerify) {
  ASSERT_TRUE(InitCrypto());
  auto hash = HashPassword("secret pass", 1, 8192);
  ASSERT_TRUE(hash);
  // rfind with position 0 matches at the start only, so this is a prefix test.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(VerifyPassword("secret pass", *hash));
  EXPECT_FALSE(VerifyPassword("secret Pass", *hash));
  EXPECT_FALSE(VerifyPassword("secret pass", "not a hash"));
  EXPECT_NE(*HashPassword("secret pass", 1, 8192), *hash);  // salted
}

TEST(Crypto, TokensAreRandomAndStoredAsDigests) {
  ASSERT_TRUE(InitCrypto());
  std::string a = NewToken(), b = NewToken();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  // The digest must be repeatable, since a stored digest can be matched to a presented token only
  // by computing it again.
  EXPECT_EQ(TokenDigest(a), TokenDigest(a));
  EXPECT_NE(TokenDigest(a), a);
  EXPECT_EQ(TokenDigest(a).size(), 64u);
}

TEST(Crypto, SecretEqualsComparesWholeSecrets) {
  EXPECT_TRUE(SecretEquals("ABC", "ABC"));
  EXPECT_FALSE(SecretEquals("ABC", "ABD"));
  EXPECT_FALSE(SecretEquals("ABC", "ABCD"));
  EXPECT_FALSE(SecretEquals("", "A"));
  EXPECT_TRUE(SecretEquals("", ""));
}

TEST(Crypto, RandomTextUsesTheAlphabet) {
  ASSERT_TRUE(InitCrypto());
  std::string t = RandomText(200, "AB");
  EXPECT_EQ(t.size(), 200u);
  // Finding no character outside the alphabet proves that all 200 are A or B.
  EXPECT_EQ(t.find_first_not_of("AB"), std::string::npos);
}

}  // namespace
}  // namespace ludo::account
