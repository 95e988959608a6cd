/*
 * Checks how Transfer sends, waits, delivers and cancels, against a scripted client and a manual
 * clock. Fetch and Send wrap the transfer in a routine and write to the test's optional only after
 * it resumes, so an empty optional means that no answer was applied. The tests queue answers and
 * step the frames by hand.
 */
#include "client/account/transfer.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/account/request_shapes.h"
#include "client/account/session_refusal.h"
#include "client/account/testing/account_test_bed.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// Sends a GET of `url` and keeps the answer once the routine has resumed.
Routine Fetch(std::string url, std::optional<HttpResponse>* got) {
  HttpRequest request;
  request.url = std::move(url);
  // Lives in the routine's own frame, so the pointer given to Transfer stays valid while both are
  // suspended.
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  *got = std::move(answer);
}

// Sends `request` and keeps the answer once the routine has resumed.
Routine Send(HttpRequest request, std::optional<HttpResponse>* got) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  *got = std::move(answer);
}

TEST(TransferTest, ResumesInTheFirstFrameAfterTheTransferEnded) {
  AccountTestBed bed;
  std::optional<HttpResponse> got;
  bed.host()->StartRoutine(Fetch("http://a.test/x", &got));
  ASSERT_EQ(bed.http.sent().size(), 1u) << "sent inside the call that starts the routine";
  bed.runtime.Step(5);
  EXPECT_FALSE(got) << "still in flight";
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, "body"));
  bed.runtime.Step();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "body");
  EXPECT_EQ(bed.http.Outstanding(), 0);
}

TEST(TransferTest, SeveralInFlightEachGetTheirOwnAnswer) {
  AccountTestBed bed;
  std::optional<HttpResponse> first, second;
  bed.host()->StartRoutine(Fetch("http://a.test/one", &first));
  bed.host()->StartRoutine(Fetch("http://a.test/two", &second));
  // The second request is answered first, to show that answers go by request and not by order of
  // sending.
  bed.http.QueueAnswerFor("http://a.test/two", FakeHttpClient::Answer(200, "2"));
  bed.runtime.Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->body, "2");
  bed.http.QueueAnswerFor("http://a.test/one", FakeHttpClient::Answer(404, "1"));
  bed.runtime.Step();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body, "1");
  EXPECT_TRUE(first->status_error);
}

// However the routine ends before its answer, the transfer is cancelled and the answer dropped.
TEST(TransferTest, AStoppedRoutineCancelsItsTransfer) {
  struct Case {
    const char* name;
    // Plain function pointers suffice, as the lambdas below capture nothing.
    void (*stop)(AccountTestBed&);
  };
  const Case cases[] = {
      {"stopped by name", [](AccountTestBed& bed) { bed.host()->StopRoutine("Load"); }},
      {"host disabled", [](AccountTestBed& bed) { bed.host()->SetEnabled(false); }},
      {"scene changed", [](AccountTestBed& bed) { bed.Load("Lobby"); }},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    std::optional<HttpResponse> got;
    // The routine gets the name "Load" so that the first case can stop it by that name.
    bed.host()->StartRoutine(Fetch("http://a.test/x", &got), "Load");
    c.stop(bed);
    ASSERT_EQ(bed.http.sent().size(), 1u) << c.name;
    EXPECT_TRUE(bed.http.sent()[0].cancelled) << c.name;
    EXPECT_EQ(bed.http.Outstanding(), 0) << c.name;
    // The late answer finds no request waiting, and two more frames must not deliver it.
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, "late"));
    bed.runtime.Step(2);
    EXPECT_FALSE(got) << c.name;
  }
}

TEST(TransferTest, WithoutAnHttpClientTheTransferFailsInTheNextFrame) {
  AccountTestBed bed;
  Services none;
  // Swapped after the bed is built, since its constructor installs the fake client.
  Services before = Services::Install(none);
  std::optional<HttpResponse> got;
  bed.host()->StartRoutine(Fetch("http://a.test/x", &got));
  EXPECT_FALSE(got);
  bed.runtime.Step();
  // Put back before the asserts, because a failing ASSERT_TRUE leaves the function at once.
  Services::Install(before);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->transfer_failed);
  EXPECT_FALSE(got->error.empty());
}

TEST(TransferTest, A401IsTheSessionsRefusalOnlyWhenTheRequestCarriedTheToken) {
  AccountTestBed bed;
  // Set without an issuer, so the token belongs to kBase, the account server in the bed's
  // settings.
  SessionToken::Set("tok");
  struct Case {
    const char* base;  // the demo server never gets the token
    int status;
    bool refusal;
  };
  // A 401 from kBase counts; a 403 or 200 from there does not, nor does a 401 from kDemoBase.
  for (const Case& c : {Case{AccountTestBed::kBase, 401, true}, Case{AccountTestBed::kBase, 403, false},
                        Case{AccountTestBed::kBase, 200, false}, Case{AccountTestBed::kDemoBase, 401, false}}) {
    std::optional<HttpResponse> got;
    bed.host()->StartRoutine(Send(ReadRequest(std::string(c.base) + "/api/x", AccountTestBed::kSecret, Member::kNamed), &got));
    bed.http.QueueAnswer(FakeHttpClient::Answer(c.status, "no"));
    bed.runtime.Step(2);
    ASSERT_TRUE(got);
    EXPECT_EQ(IsSessionRefusal(*got), c.refusal) << c.base << " " << c.status;
    EXPECT_TRUE(SessionToken::Has()) << "marking ends nothing by itself";
  }
}

}  // namespace
}  // namespace ludo
