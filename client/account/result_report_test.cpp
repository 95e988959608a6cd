// The match controller's exit and result routine, reported through the installed result report.
#include "client/account/result_report.h"

#include <gtest/gtest.h>

#include "client/account/match_result.h"
#include "client/account/testing/account_test_bed.h"
#include "client/match/game_controller.h"
#include "client/match/on_winner.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// Each test starts in a running match: the fixture builds a scene "Match" and sets a member's name
// and token. The result hook and isGameRunning are statics that outlive a test, so the destructor
// resets both.
class ResultReportTest : public ::testing::Test {
 protected:
  ResultReportTest() {
    InstallResultReport();
    UserData::secretKey = AccountTestBed::kSecret;
    bed_.runtime.runtime().scenes().Register("Match", [](Scene&) {
      GameObject* root = GameObject::Create("Match");
      MessageManager::CreateIn(*root);
      GameObject::Create("Result", root)->AddComponent<OnWinner>();  // a result screen: the match runs
      GameObject::Create("GameController", root)->AddComponent<GameController>();
    });
    bed_.Load("Match");
    // Set after bed_ is built, because the test bed's constructor clears the username and the
    // token.
    UserData::username = "LL100005";
    SessionToken::Set("tok");
  }
  ~ResultReportTest() override {
    GameController::ResultReport() = nullptr;
    OnWinner::isGameRunning = false;
  }

  AccountTestBed bed_;
};

TEST_F(ResultReportTest, LeavingARunningMatchReportsALossThenReturnsToTheLobby) {
  ASSERT_TRUE(OnWinner::isGameRunning);
  GameController::instance_->LoadLobby();
  bed_.runtime.Step();
  ASSERT_EQ(bed_.http.sent().size(), 1u);
  const auto& sent = bed_.http.sent()[0];
  // rfind with position 0 can match at the very start only, so this checks a prefix and leaves the
  // rest of the URL open.
  EXPECT_EQ(sent.request.url.rfind("http://demo.test/api/AccountAPI/Game_Result?username=LL100005&status=2"
                                   "&Gamestatus=Loser&tableno=LL100005",
                                   0),
            0u)
      << sent.request.url;
  EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
  // The token was set without an issuer, so it belongs to kBase, while this request goes to
  // kDemoBase.
  EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"), std::nullopt)
      << "the demo server here is not the origin that issued the token";
  bed_.runtime.Advance(3);
  EXPECT_EQ(bed_.SceneName(), "Match") << "no lobby before the answer";
  bed_.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"message":"Your match result is recorded"})"));
  bed_.runtime.Step();
  EXPECT_EQ(bed_.Toasts(), std::vector<std::string>{"Your match result is recorded"});
  // The two advances bracket the delay: 0.1 s before its end the match scene is still there, 0.1 s
  // after it the lobby has loaded.
  bed_.runtime.Advance(MatchResult::kLobbyDelay - 0.1);
  EXPECT_EQ(bed_.SceneName(), "Match");
  bed_.runtime.Advance(0.2);
  EXPECT_EQ(bed_.SceneName(), "Lobby");
}

TEST_F(ResultReportTest, TheBotTablesOutcomeIsReportedWithItsResult) {
  GameController::CallApi(true);
  bed_.runtime.Step();
  ASSERT_EQ(bed_.http.sent().size(), 1u);
  // A win is sent as status 1, where the loss above is sent as 2.
  EXPECT_NE(bed_.http.sent()[0].request.url.find("&status=1&Gamestatus=Winner&"), std::string::npos);
}

TEST_F(ResultReportTest, LeavingWhenNoMatchRunsGoesToTheLobbyAtOnce) {
  // With the flag down LoadLobby sends nothing, so there is no answer to wait for.
  OnWinner::isGameRunning = false;
  GameController::instance_->LoadLobby();
  bed_.runtime.Step();
  EXPECT_TRUE(bed_.http.sent().empty());
  EXPECT_EQ(bed_.SceneName(), "Lobby");
}

}  // namespace
}  // namespace ludo
