/*
 * Runs the match-begin request against a fake HTTP client on a test bed that also supplies the
 * host component, the runtime and the toasts shown. The request goes out during Send itself, so it
 * can be inspected at once; an answer queued afterwards reaches the routine when the runtime
 * steps. Callbacks store what they receive in locals of the test, which shows both the values and
 * whether a call came at all.
 */
#include "client/account/match_begin.h"

#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

TEST(MatchBeginTest, SendsAMembersQueryPostWithTheSessionToken) {
  AccountTestBed bed;
  SessionToken::Set("tok");
  // The type is spelled out because a bare {} would fit both Send overloads. The space in "LL 7"
  // shows that the name is escaped in the address.
  MatchBegin::Send(*bed.host(), "LL 7", MatchBegin::PoolCallback{});
  ASSERT_EQ(bed.http.sent().size(), 1u);
  const auto& sent = bed.http.sent()[0];
  EXPECT_EQ(sent.request.method, HttpMethod::kPost);
  EXPECT_EQ(sent.url_as_sent, "http://accounts.test/api/AccountAPI/Game_Begin?username=LL%207");
  EXPECT_EQ(sent.request.body, "");
  EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
  EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"), "Bearer tok");
}

TEST(MatchBeginTest, AnAllowedMatchHandsOnTheGameServerTicketWithThePool) {
  AccountTestBed bed;
  // Starts as "unset" so that a callback that never ran cannot pass for one that delivered a
  // ticket.
  std::string pool, ticket = "unset";
  // Taking two parameters selects the overload with the ticket; the one-parameter lambdas in the
  // other tests select the pool-only one.
  MatchBegin::Send(*bed.host(), "LL1", [&](const std::string& p, const std::string& t) {
    pool = p;
    ticket = t;
  });
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"true","message":"m","pool":"Gold","ticket":"v1.LL1.abc"})"));
  bed.runtime.Step();
  EXPECT_EQ(pool, "Gold");
  EXPECT_EQ(ticket, "v1.LL1.abc");
}

// The optional separates an empty pool that was handed on ("") from no call at all (nullopt). The
// status 500 case still delivers "P", since only the body's `success` counts.
TEST(MatchBeginTest, OnlyASuccessHandsThePoolOn) {
  struct Case {
    const char* name;
    HttpResponse answer;
    std::optional<std::string> pool;
    bool toast;  // a toast is shown (its text checked below)
  };
  const Case cases[] = {
      {"allowed", FakeHttpClient::Answer(200, R"({"success":"true","message":"m","pool":"Gold"})"), "Gold", false},
      {"allowed, empty pool", FakeHttpClient::Answer(200, R"({"success":"true","message":"m","pool":""})"), "", false},
      {"refused", FakeHttpClient::Answer(200, R"({"success":"false","message":"Sorry, activate","pool":"x"})"),
       std::nullopt, true},
      {"readable status error", FakeHttpClient::Answer(500, R"({"success":"true","pool":"P"})"), "P", false},
      {"failed transfer", FakeHttpClient::TransferFailure("refused"), std::nullopt, true},
  };
  for (const Case& c : cases) {
    // A fresh bed for each case keeps the toast count from including those of earlier cases.
    AccountTestBed bed;
    std::optional<std::string> pool;
    MatchBegin::Send(*bed.host(), "LL1", [&](const std::string& p) { pool = p; });
    bed.http.QueueAnswer(c.answer);
    bed.runtime.Step();
    EXPECT_EQ(pool, c.pool) << c.name;
    EXPECT_EQ(bed.Toasts().size(), c.toast ? 1u : 0u) << c.name;
  }
}

TEST(MatchBeginTest, ARefusalShowsTheMessageAndAnUnreadableAnswerTheReadersDescription) {
  AccountTestBed bed;
  MatchBegin::Send(*bed.host(), "LL1", MatchBegin::PoolCallback{});
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"false","message":"Sorry, activate"})"));
  bed.runtime.Step();
  MatchBegin::Send(*bed.host(), "LL1", MatchBegin::PoolCallback{});
  // An empty body is no JSON, so this takes the unreadable path while the first answer took the
  // refused one. The toasts are compared in that order.
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, ""));
  bed.runtime.Step();
  auto toasts = bed.Toasts();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0], "Sorry, activate");
  // Only a fragment is compared, as the full wording belongs to the JSON library.
  EXPECT_NE(toasts[1].find("parse error"), std::string::npos) << toasts[1];
}

TEST(MatchBeginTest, OfTwoQuickRequestsOnlyTheSecondIsApplied) {
  AccountTestBed bed;
  std::vector<std::string> pools;
  MatchBegin::Send(*bed.host(), "LL1", [&](const std::string& p) { pools.push_back("first " + p); });
  MatchBegin::Send(*bed.host(), "LL1", [&](const std::string& p) { pools.push_back("second " + p); });
  ASSERT_EQ(bed.http.sent().size(), 2u);
  // The second Send stopped the first routine, and its transfer was cancelled with it, before any
  // answer existed.
  EXPECT_TRUE(bed.http.sent()[0].cancelled);
  // Two answers are queued for one live request. If the first routine were still waiting, it could
  // take "B" and leave "C" to the second; the expected result is "second B" alone.
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"true","pool":"B"})"));
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"true","pool":"C"})"));
  bed.runtime.Step(2);
  EXPECT_EQ(pools, std::vector<std::string>{"second B"});
}

}  // namespace
}  // namespace ludo
