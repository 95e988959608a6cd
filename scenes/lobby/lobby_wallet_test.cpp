// The lobby's wallet line, with the account server's dashboard answers scripted on the fake HTTP
// client: what it reads before the answer, after a good one, and after answers it cannot use.
#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"
#include "engine/ui/text.h"
#include "scenes/lobby/lobby_scene.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// A missing line reads "(none)", so a wrong path shows up as a text mismatch and not as a crash on
// null.
std::string Wallet() {
  GameObject* line = GameObject::Find("Lobby/Wallet");
  return line ? line->GetComponent<Text>()->text : "(none)";
}

TEST(LobbyWalletTest, TheLobbyShowsTheDashboardsNetIncomeAndAPlaceholderOtherwise) {
  struct Case {
    const char* what;
    HttpResponse answer;
    const char* shown;
  };
  // The good answer holds two amounts, so showing TotalIncome by mistake would fail, and the comma
  // in "1,250.50" must survive as sent. The server error carries a usable NetIncome of 9 on
  // purpose: the status has to rule it out before the body counts.
  const Case cases[] = {
      {"a dashboard answer", FakeHttpClient::Answer(200, R"({"income":{"NetIncome":"1,250.50","TotalIncome":"2000"}})"),
       "Wallet: 1,250.50"},
      {"a server error", FakeHttpClient::Answer(500, R"({"income":{"NetIncome":"9"}})"), "Wallet: --"},
      {"no connection", FakeHttpClient::TransferFailure("refused"), "Wallet: --"},
      {"an answer without income", FakeHttpClient::Answer(200, R"({"other":1})"), "Wallet: --"},
      {"an unreadable answer", FakeHttpClient::Answer(200, "<html>"), "Wallet: --"},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    UserData::username = "LD7";
    SessionToken::Set("token-7");
    RegisterLobbyScene(bed.runtime.runtime().scenes());
    bed.Load("Lobby");
    // No answer is queued yet, so these frames send the request and leave the line in its waiting
    // state.
    bed.runtime.Step(2);
    EXPECT_EQ(Wallet(), "Wallet: ...") << c.what;
    ASSERT_NE(bed.http.LastSent(), nullptr) << c.what;
    EXPECT_EQ(bed.http.LastSent()->request.url, std::string(AccountTestBed::kBase) + "/api/Dashboard/Details?userid=LD7");
    EXPECT_EQ(AccountTestBed::Header(*bed.http.LastSent(), "SecretKey"), AccountTestBed::kSecret);

    bed.http.QueueAnswer(c.answer);
    bed.runtime.Step(2);
    EXPECT_EQ(Wallet(), c.shown) << c.what;
    EXPECT_EQ(bed.SceneName(), "Lobby") << c.what;
    EXPECT_EQ(GameObject::Find("Lobby/Welcome")->GetComponent<Text>()->text, "Welcome, LD7") << c.what;
    // Still one request after the answer: a failed one is not repeated within these frames.
    EXPECT_EQ(bed.http.sent().size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace ludo
