/*
 * Runs the record, success and toast treatments over canned responses and checks what the member
 * would see: toasts, the no-record notice, the scene and the session token. Where cases are looped
 * over, each gets a fresh AccountTestBed, so nothing shown by one can satisfy the next.
 */
#include "client/account/answer_treatments.h"

#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// The smallest record SuccessAnswer accepts: Map ties both JSON names to text fields.
struct Reply {
  std::string success;
  std::string message;
  template <typename V>
  void Map(V& v) {
    v("success", success);
    v("message", message);
  }
};

HttpResponse Answer(int status, std::string body) { return FakeHttpClient::Answer(status, std::move(body)); }

TEST(AnswerTreatmentsTest, SuccessOnlyForExactlyTrueOtherwiseTheMessageToast) {
  struct Case {
    const char* body;
    SuccessOutcome outcome;
    std::vector<std::string> toasts;
  };
  // The JSON literal true is refused like "True", since only the text "true" passes. A missing
  // success is still a readable answer, so its message is shown; the empty and HTML bodies cannot
  // be read and show nothing.
  const Case cases[] = {
      {R"({"success":"true","message":"fine"})", SuccessOutcome::kSucceeded, {}},
      {R"({"success":"True","message":"case"})", SuccessOutcome::kRefused, {"case"}},
      {R"({"success":"TRUE","message":"upper"})", SuccessOutcome::kRefused, {"upper"}},
      {R"({"success":true,"message":"literal"})", SuccessOutcome::kRefused, {"literal"}},
      {R"({"success":"false","message":"no"})", SuccessOutcome::kRefused, {"no"}},
      {R"({"message":"missing"})", SuccessOutcome::kRefused, {"missing"}},
      {"", SuccessOutcome::kUnreadable, {}},
      {"<html>502</html>", SuccessOutcome::kUnreadable, {}},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    Reply record;
    std::string error;
    EXPECT_EQ(SuccessAnswer(Answer(200, c.body), &record, &error), c.outcome) << c.body;
    EXPECT_EQ(bed.Toasts(), c.toasts) << c.body;
    // The description is filled for unreadable answers alone; a refusal leaves it empty.
    EXPECT_EQ(error.empty(), c.outcome != SuccessOutcome::kUnreadable) << c.body;
  }
}

TEST(AnswerTreatmentsTest, RecordAnswerShowsTheNoticeOnEveryFailure) {
  struct Case {
    const char* name;
    HttpResponse response;
    bool fill_result;
    bool filled;
  };
  // The status 500 case carries a readable body, so only the status check can reject it. Just the
  // first and last cases reach the fill, and the last fails through its result.
  const Case cases[] = {
      {"answered", Answer(200, R"({"message":"m"})"), true, true},
      {"status 500 with valid JSON", Answer(500, R"({"message":"m"})"), true, false},
      {"network error", FakeHttpClient::TransferFailure("refused"), true, false},
      {"unreadable", Answer(200, ""), true, false},
      {"missing part", Answer(200, R"({"message":"m"})"), false, false},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    bool filled = RecordAnswer<Reply>(c.response, [&](const Reply& r) {
      EXPECT_EQ(r.message, "m") << c.name;
      return c.fill_result;
    });
    EXPECT_EQ(filled, c.filled) << c.name;
    EXPECT_EQ(bed.NoticeShown(), !c.filled) << c.name;
  }
}

TEST(AnswerTreatmentsTest, ToastAnswerShowsTheTextWhateverTheOutcome) {
  AccountTestBed bed;
  ToastAnswer(Answer(200, "Ticket sent"));
  ToastAnswer(Answer(500, "<h1>500</h1>"));
  ToastAnswer(FakeHttpClient::TransferFailure("refused"));
  // The three toasts gather in order on one bed. The failed transfer adds an empty one: its
  // reason, "refused", is not in the body.
  EXPECT_EQ(bed.Toasts(), (std::vector<std::string>{"Ticket sent", "<h1>500</h1>", ""}));
}

TEST(AnswerTreatmentsTest, ARefusedSessionTokenEndsTheSessionInEveryTreatment) {
  using Treat = std::function<void(const HttpResponse&)>;
  // Wrapping the treatments in one signature lets the same session scenario run against each.
  const std::pair<const char*, Treat> treatments[] = {
      {"record", [](const HttpResponse& a) { EXPECT_FALSE(RecordAnswer<Reply>(a, [](const Reply&) { return true; })); }},
      {"success",
       [](const HttpResponse& a) {
         Reply reply;
         std::string error;
         EXPECT_EQ(SuccessAnswer(a, &reply, &error), SuccessOutcome::kRefused);
       }},
      {"toast", [](const HttpResponse& a) { ToastAnswer(a); }},
  };
  for (const auto& [name, treat] : treatments) {
    AccountTestBed bed;
    // "Login" needs its own MessageManager, or the session toast would have nowhere to appear
    // after the scene change.
    bed.runtime.runtime().scenes().Register("Login", [](Scene&) { MessageManager::CreateIn(*GameObject::Create("Login")); });
    SessionToken::Set("expired");
    HttpResponse refused = Answer(401, "The session token is unknown or expired");
    MarkSessionRefusal(/*carriedToken=*/true, &refused);  // as Transfer does
    treat(refused);
    // Checked before any step, while the old scene is still up: the token is already gone, but no
    // toast or notice has been shown.
    EXPECT_TRUE(bed.Toasts().empty()) << name << ": the screen shows nothing of its own";
    EXPECT_FALSE(bed.NoticeShown()) << name;
    EXPECT_FALSE(SessionToken::Has()) << name;
    // The scene change takes effect while the runtime steps, so the "Login" scene and its toast
    // can be checked only afterwards.
    bed.runtime.Step(2);
    EXPECT_EQ(bed.SceneName(), "Login") << name;
    EXPECT_EQ(bed.Toasts(), (std::vector<std::string>{kSessionEnded})) << name;

    // Other statuses, and a 401 to a request that went without the token, are treated as before.
    AccountTestBed again;
    SessionToken::Set("fresh");
    // Each response meets one half of the condition: the 403 carried the token but has another
    // status, the 401 has the status but went without the token. Neither may end the session.
    HttpResponse forbidden = Answer(403, R"({"success":"false","message":"no"})");
    MarkSessionRefusal(true, &forbidden);
    HttpResponse unsent = Answer(401, R"({"success":"false","message":"no"})");
    MarkSessionRefusal(false, &unsent);
    treat(forbidden);
    treat(unsent);
    // The step gives a wrongly requested scene change the chance to happen before the scene name
    // is checked.
    again.runtime.Step();
    EXPECT_EQ(again.SceneName(), "Screen") << name;
    EXPECT_TRUE(SessionToken::Has()) << name;
  }
}

}  // namespace
}  // namespace ludo
