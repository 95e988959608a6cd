/*
 * Checks how form tokens are issued and redeemed, against a clock the tests move by hand. The
 * fixture's tokens live 3600 seconds, and at most three used ones are remembered. A test issues a
 * token for a form path and a browser id, redeems it unchanged, altered or later, and compares the
 * verdict.
 */
#include "server/account/web/form_tokens.h"

#include <gtest/gtest.h>

#include "server/account/crypto.h"

namespace ludo::account::web {
namespace {

using V = FormTokens::Verdict;

class FormTokensTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitCrypto()); }
  std::int64_t now_ = 1'000'000;
  // The lambda captures this, so changing now_ also moves the clock for tokens already issued.
  FormTokens tokens_{3600, 3, [this] { return now_; }};
  std::string browser_ = FormTokens::NewBrowserId();
};

TEST_F(FormTokensTest, BrowserIdsAreRandomHex) {
  EXPECT_TRUE(FormTokens::IsBrowserId(browser_));
  EXPECT_NE(browser_, FormTokens::NewBrowserId());
  // Together these fix the format: exactly 32 characters, lowercase hex digits only.
  for (const std::string& bad : {std::string(), std::string("abc"), std::string(32, 'g'), std::string(32, 'A'), std::string(33, 'a')}) {
    EXPECT_FALSE(FormTokens::IsBrowserId(bad)) << bad;
  }
}

TEST_F(FormTokensTest, ATokenServesOnceForItsFormAndBrowser) {
  std::string t = tokens_.Issue("/join", browser_);
  // The kOk after two mismatched attempts shows that a forged verdict does not spend the token.
  EXPECT_EQ(tokens_.Redeem("/activate", browser_, t), V::kForged);
  EXPECT_EQ(tokens_.Redeem("/join", FormTokens::NewBrowserId(), t), V::kForged);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t), V::kOk);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t), V::kUsed);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, tokens_.Issue("/join", browser_)), V::kOk);
}

TEST_F(FormTokensTest, AlteredOrMalformedTokensAreForged) {
  std::string t = tokens_.Issue("/join", browser_);
  auto first = t.find('-'), second = t.find('-', first + 1);
  // Replaces only the expiry between the two dashes and keeps the rest, so the signature has to
  // cover the expiry.
  std::string later_expiry = t.substr(0, first + 1) + std::to_string(now_ + 999999) + t.substr(second);
  std::string flipped = t;
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  FormTokens other(3600, 3, [this] { return now_; });  // another key: another server start
  for (const std::string& bad : {std::string(), std::string("-"), std::string("--"), later_expiry, flipped,
                                 t.substr(1), t + "0", other.Issue("/join", browser_)}) {
    EXPECT_EQ(tokens_.Redeem("/join", browser_, bad), V::kForged) << bad;
  }
  EXPECT_EQ(tokens_.Redeem("/join", "not a browser id", t), V::kForged);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t), V::kOk);
}

TEST_F(FormTokensTest, TokensExpireAfterTheirLifetime) {
  std::string t = tokens_.Issue("/join", browser_);
  // One second before its end t still redeems; at exactly 3600 it is expired, while fresh has 3599
  // seconds left.
  now_ += 3599;
  std::string fresh = tokens_.Issue("/join", browser_);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t), V::kOk);
  now_ += 1;
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t), V::kExpired);  // expired beats used
  EXPECT_EQ(tokens_.Redeem("/join", browser_, fresh), V::kOk);
}

TEST_F(FormTokensTest, TheMemoryOfUsedTokensIsBounded) {
  // At most three used nonces are kept: the one soonest to expire is forgotten first.
  std::vector<std::string> t;
  for (int i = 0; i < 4; ++i) {
    t.push_back(tokens_.Issue("/join", browser_));
    now_ += 10;
  }
  for (const auto& token : t) EXPECT_EQ(tokens_.Redeem("/join", browser_, token), V::kOk);
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t[0]), V::kOk);   // forgotten: the price of the bound
  // t[3] expires last, so it is still remembered whichever entry made room for t[0].
  EXPECT_EQ(tokens_.Redeem("/join", browser_, t[3]), V::kUsed);
}

}  // namespace
}  // namespace ludo::account::web
