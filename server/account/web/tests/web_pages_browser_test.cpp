// The browser pages in a real headless Chromium, as a member meets them: a referral link from the
// dashboard, the registration typed and sent, the activation with a pin, and bad input. The page's
// own scripts are switched off (the pages must work without), and every request the browser makes
// must go to the account server itself.
#include <gtest/gtest.h>

#include <fstream>

#include "server/account/tests/e2e/harness.h"
#include "tests/support/headless_chromium.h"

namespace ludo::account::e2e {
namespace {

using nlohmann::json;
using ludo::testing::HeadlessChromium;

class WebPagesBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    league_ = std::make_unique<League>(Backend::kSqlite);
    root_ = league_->CreateRoot("Root Member", "root-pass1");
    sponsor_ = league_->Register(root_, "sponsor1", "sponsor-pass1");
    ASSERT_FALSE(sponsor_.empty());
    browser_ = std::make_unique<HeadlessChromium>();
    browser_->Call("Emulation.setScriptExecutionDisabled", {{"value", true}});
  }
  void TearDown() override {
    if (!browser_) return;
    const std::string origin = Origin() + "/";
    for (const std::string& url : browser_->requested_urls()) {
      EXPECT_EQ(url.rfind(origin, 0), 0u) << "the page asked another host for " << url;
    }
  }
  League& L() { return *league_; }
  std::string Origin() { return "http://127.0.0.1:" + std::to_string(L().port()); }
  // The sponsor's referral link, from its dashboard, on this server (the test server's setting
  // names another host; the path and query are the link's own).
  std::string ReferralLink() {
    std::string t = L().Login(sponsor_, "sponsor-pass1");
    std::string link = L().Get("/api/Dashboard/Details?userid=" + sponsor_, t).Json()["income"]["hreferral"];
    EXPECT_EQ(link, "https://league.invalid/join?sponsor=" + sponsor_);
    return Origin() + link.substr(link.find("/join"));
  }
  json DirectMembers(const std::string& id, const std::string& password) {
    return L().Get("/api/MyTeam/BindDirectMembers?userid=" + id, L().Login(id, password)).Json()["m"];
  }
  void FillJoin(const std::string& username, const std::string& password, const std::string& confirm) {
    HeadlessChromium& b = *browser_;
    b.Type("#username", username);
    b.Type("#password", password);
    b.Type("#confirm_password", confirm);
    b.Type("#firstname", "Meera");
    b.Type("#lastname", "Browser");
    b.Type("#email", "meera@example.invalid");
    b.Type("#mobile", "9000000002");
  }
  void KeepScreenshot(const std::string& name) {
    if (const char* dir = std::getenv("LUDO_WEB_SCREENSHOTS")) {
      std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary) << browser_->ScreenshotPng();
    }
  }

  std::unique_ptr<League> league_;
  std::unique_ptr<HeadlessChromium> browser_;
  std::string root_, sponsor_;
};

TEST_F(WebPagesBrowser, ARegistrationThroughAReferralLinkLandsUnderTheSponsor) {
  HeadlessChromium& b = *browser_;
  b.Navigate(ReferralLink());
  EXPECT_EQ(b.Evaluate("document.getElementById('sponser_id').value"), sponsor_);
  EXPECT_EQ(b.Evaluate("document.contentType"), "text/html");
  KeepScreenshot("join-form");

  // Bad input first: the page says why, keeps what was typed, and no member is made.
  FillJoin("meera_b", "meera-pass1", "meera-pass2");
  b.ClickAndWaitForLoad("#submit");
  EXPECT_EQ(b.Text("#message"), "The password and its confirmation differ");
  EXPECT_EQ(b.Evaluate("document.getElementById('username').value"), "meera_b");
  EXPECT_EQ(b.Evaluate("document.getElementById('sponser_id').value"), sponsor_);
  EXPECT_EQ(b.Evaluate("document.getElementById('password').value"), "");
  KeepScreenshot("join-refused");
  EXPECT_EQ(DirectMembers(sponsor_, "sponsor-pass1").size(), 0u);
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 2);

  b.Type("#username", "abc");
  b.Type("#password", "meera-pass1");
  b.Type("#confirm_password", "meera-pass1");
  b.ClickAndWaitForLoad("#submit");
  EXPECT_EQ(b.Text("#message"), "Username should have at least 5 characters");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 2);

  b.Type("#username", "meera_b");
  b.Type("#password", "meera-pass1");
  b.Type("#confirm_password", "meera-pass1");
  b.ClickAndWaitForLoad("#submit");
  std::string id = b.Text("#login-id");
  ASSERT_FALSE(id.empty()) << b.Evaluate("document.body.innerText");
  KeepScreenshot("join-done");
  json direct = DirectMembers(sponsor_, "sponsor-pass1");
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_EQ(direct[0]["user_id"], id);
  EXPECT_EQ(direct[0]["name"], "Meera Browser");
  EXPECT_FALSE(L().Login(id, "meera-pass1").empty());
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 3);

  // The success page leads on to the activation page with the new id filled in.
  b.ClickAndWaitForLoad("#activate");
  EXPECT_EQ(b.Evaluate("document.getElementById('userid').value"), id);
}

TEST_F(WebPagesBrowser, AnIdIsActivatedWithAPin) {
  auto pins = L().Admin({"transfer-pins", "--to", root_, "--plan", "1", "--count", "1"});
  ASSERT_EQ(pins.exit_code, 0) << pins.err;
  std::string pin = pins.out.substr(0, pins.out.find('\n'));
  HeadlessChromium& b = *browser_;

  b.Navigate(Origin() + "/activate?userid=" + sponsor_);
  EXPECT_EQ(b.Evaluate("document.getElementById('userid').value"), sponsor_);
  b.Type("#pin", "WRONGPIN2345");
  b.ClickAndWaitForLoad("#submit");
  EXPECT_EQ(b.Text("#message"), "pin WRONGPIN2345 is unknown or already used");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members WHERE active = 1"), 0);
  KeepScreenshot("activate-refused");

  b.Type("#pin", pin);
  b.ClickAndWaitForLoad("#submit");
  EXPECT_EQ(b.Text("#message").rfind(sponsor_ + " activated with Starter", 0), 0u) << b.Text("#message");
  KeepScreenshot("activate-done");
  std::string t = L().Login(sponsor_, "sponsor-pass1");
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + sponsor_, t).Json()["income"]["IDType"], "Paid");
  EXPECT_EQ(L().Get("/api/Activation/activateEpinList?userid=" + root_, L().Login(root_, "root-pass1")).Json()["a"].size(),
            0u);
}

}  // namespace
}  // namespace ludo::account::e2e
