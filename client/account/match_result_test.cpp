/*
 * Drives the match-result routine frame by frame against a fake HTTP client and checks the
 * request, the toast and the scene change. A test steps once to get the request out, queues an
 * answer, steps again to have it applied, then lets game time run. The fixture swaps the source of
 * the local time so that the table number is predictable, and puts the former source back.
 */
#include "client/account/match_result.h"

#include <regex>

#include <gtest/gtest.h>

#include "client/account/local_date_time.h"
#include "client/account/testing/account_test_bed.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// Steps until the lobby is loaded or `limit` seconds have passed; returns the game time it took.
double SecondsUntilLobby(AccountTestBed& bed, double limit) {
  // The loop also ends at the limit, so the result alone does not prove that the lobby was
  // reached; callers check the scene name as well.
  const double start = bed.runtime.runtime().time().game_time;
  while (bed.SceneName() != "Lobby" && bed.runtime.runtime().time().game_time - start < limit) bed.runtime.Step();
  return bed.runtime.runtime().time().game_time - start;
}

// A fixed local date and time while a test runs.
class MatchResultTest : public ::testing::Test {
 protected:
  MatchResultTest() { previous_ = LocalDateTime::SetSource([] { return std::string("12/22/2026 21:05:09"); }); }
  ~MatchResultTest() override { LocalDateTime::SetSource(previous_); }
  std::function<std::string()> previous_;
};

TEST_F(MatchResultTest, ReportsTheResultOnTheDemoServerAfterOneFrame) {
  struct Case {
    bool win;
    const char* query;
  };
  // The table number is "LL100002" followed directly by "12/22/2026 21:05:09", then
  // percent-encoded: "/" becomes %2F, the space %20 and ":" %3A.
  const Case cases[] = {
      {true, "?username=LL100002&status=1&Gamestatus=Winner&tableno=LL10000212%2F22%2F2026%2021%3A05%3A09"},
      {false, "?username=LL100002&status=2&Gamestatus=Loser&tableno=LL10000212%2F22%2F2026%2021%3A05%3A09"},
  };
  for (const Case& c : cases) {
    // A new bed for each case keeps the sent list to that case's single request.
    AccountTestBed bed;
    UserData::username = "LL100002";
    SessionToken::Set("tok");
    MatchResult::CallApi(*bed.host(), c.win);
    EXPECT_TRUE(bed.http.sent().empty()) << "the request waits one frame";
    bed.runtime.Step();
    ASSERT_EQ(bed.http.sent().size(), 1u);
    const auto& sent = bed.http.sent()[0];
    EXPECT_EQ(sent.url_as_sent, std::string("http://demo.test/api/AccountAPI/Game_Result") + c.query);
    EXPECT_EQ(sent.request.method, HttpMethod::kPost);
    EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
    EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"), std::nullopt)
        << "demo.test is not the origin that issued the token";
  }
}

TEST_F(MatchResultTest, CarriesTheTokenWhenTheDemoAddressIsTheIssuingServer) {
  AccountTestBed bed;
  // Counterpart of the test above: the routine is the same, but the report now goes to the origin
  // the token belongs to, so the header appears.
  bed.settings.demoAccountBaseUrl = AccountTestBed::kBase;
  UserData::username = "LL100002";
  SessionToken::Set("tok");
  MatchResult::CallApi(*bed.host(), true);
  bed.runtime.Step();
  ASSERT_EQ(bed.http.sent().size(), 1u);
  EXPECT_EQ(AccountTestBed::Header(bed.http.sent()[0], "Authorization"), "Bearer tok");
}

TEST_F(MatchResultTest, ShowsTheMessageAndLoadsTheLobbyTwoSecondsAfterTheAnswer) {
  // Both statuses must behave alike, because the routine goes by the body once the session check
  // has passed.
  for (int status : {200, 500}) {
    AccountTestBed bed;
    MatchResult::CallApi(*bed.host(), false);
    // This step takes the routine past its one-frame wait, so a request is pending when the answer
    // is queued.
    bed.runtime.Step();
    bed.http.QueueAnswer(FakeHttpClient::Answer(status, R"({"message":"Your match result is recorded"})"));
    bed.runtime.Step();
    EXPECT_EQ(bed.Toasts(), std::vector<std::string>{"Your match result is recorded"}) << status;
    const double waited = SecondsUntilLobby(bed, 5);
    EXPECT_EQ(bed.SceneName(), "Lobby") << status;
    // The delayed call can fire only on a frame, hence a margin in frames: with frames of 0.02 s,
    // 1.97 to 2.03 s would pass.
    EXPECT_NEAR(waited, MatchResult::kLobbyDelay, 1.5 * bed.runtime.frame_seconds()) << status;
  }
}

TEST_F(MatchResultTest, AnUnreadableAnswerLeavesTheMemberOnTheMatchScreen) {
  struct Case {
    const char* name;
    HttpResponse answer;
  };
  // Three ways to yield no record: no answer at all, text that is not JSON, and valid JSON that is
  // not an object.
  const Case cases[] = {
      {"failed transfer", FakeHttpClient::TransferFailure("refused")},
      {"error page", FakeHttpClient::Answer(502, "<html>Bad gateway</html>")},
      {"bare array", FakeHttpClient::Answer(200, "[]")},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    MatchResult::CallApi(*bed.host(), true);
    bed.runtime.Step();
    bed.http.QueueAnswer(c.answer);
    bed.runtime.Step();
    // Five seconds is well beyond the 2.0 s delay, so a scene change scheduled by mistake would
    // have happened by now.
    bed.runtime.Advance(5);
    EXPECT_EQ(bed.SceneName(), "Screen") << c.name;
    EXPECT_TRUE(bed.Toasts().empty()) << c.name;
  }
}

TEST_F(MatchResultTest, AnObjectWithoutMessageShowsAnEmptyToastAndStillReturns) {
  AccountTestBed bed;
  MatchResult::CallApi(*bed.host(), true);
  bed.runtime.Step();
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, "{}"));
  bed.runtime.Step();
  // One toast with empty text, not zero toasts: the missing member leaves the record's default
  // string, and the record still counts as read.
  EXPECT_EQ(bed.Toasts(), std::vector<std::string>{""});
  SecondsUntilLobby(bed, 5);
  EXPECT_EQ(bed.SceneName(), "Lobby");
}

TEST(LocalDateTimeTest, ADateASpaceAndATimeWithSeconds) {
  // The local time zone decides the hour and perhaps the day, so the pattern checks the form and
  // not the values.
  const std::string text = LocalDateTime::Format(1798059909);  // a moment in December 2026
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\S+ \d{2}:\d{2}:\d{2})"))) << text;
}

}  // namespace
}  // namespace ludo
