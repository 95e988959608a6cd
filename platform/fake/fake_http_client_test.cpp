/*
 * Walks the fake client through its cycle of queueing, starting, polling and taking, and pins down
 * which answer goes to which request. Polls are explicit, so each test decides exactly when
 * answers arrive.
 */
#include "platform/fake/fake_http_client.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

TEST(FakeHttpClient, AnswersArriveOnTheNextPollOnce) {
  FakeHttpClient http;
  http.QueueAnswer(FakeHttpClient::Answer(200, "one"));
  HttpRequestId id = http.Start(Get("http://a/x"));
  // Queued already, but nothing is handed out before a Poll().
  EXPECT_FALSE(http.Take(id));
  http.Poll();
  auto answer = http.Take(id);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "one");
  // The first Take() removed the transfer, so its id is now unknown.
  EXPECT_FALSE(http.Take(id));
  EXPECT_EQ(http.Outstanding(), 0);
}

TEST(FakeHttpClient, UrlAnswersWinOverOrderedOnesAndPathKeysMatchAnyQuery) {
  FakeHttpClient http;
  http.QueueAnswer(FakeHttpClient::Answer(200, "ordered"));
  http.QueueAnswerFor("http://a/api/User/UserDetails", FakeHttpClient::Answer(500, "{}"));
  http.QueueAnswerFor("http://a/exact?q=1", FakeHttpClient::TransferFailure("refused"));
  // Started first and without an answer of its own, so it takes the single ordered one.
  HttpRequestId other = http.Start(Get("http://a/other"));
  HttpRequestId details = http.Start(Get("http://a/api/User/UserDetails?userid=x y"));
  HttpRequestId exact = http.Start(Get("http://a/exact?q=1"));
  HttpRequestId waiting = http.Start(Get("http://a/exact?q=2"));
  http.Poll();
  EXPECT_EQ(http.Take(other)->body, "ordered");
  auto status = http.Take(details);
  EXPECT_TRUE(status->status_error);
  EXPECT_EQ(status->status, 500);
  EXPECT_TRUE(http.Take(exact)->transfer_failed);
  EXPECT_FALSE(http.Take(waiting));  // nothing queued for it: still in flight
  http.QueueAnswer(FakeHttpClient::Answer(200, "late"));
  http.Poll();
  EXPECT_EQ(http.Take(waiting)->body, "late");
  // Index 1 is the second request started; its space is sent as %20, though the queued answer was
  // matched on the unencoded address.
  EXPECT_EQ(http.sent()[1].url_as_sent, "http://a/api/User/UserDetails?userid=x%20y");
}

TEST(FakeHttpClient, CancelledTransferNeverReportsAndLeavesItsAnswerQueued) {
  FakeHttpClient http;
  HttpRequestId cancelled = http.Start(Get("http://a/1"));
  // Cancelled before any Poll(), so it has used up no answer and the one queued next goes to the
  // second request.
  http.Cancel(cancelled);
  http.QueueAnswer(FakeHttpClient::Answer(200, "for the next"));
  HttpRequestId next = http.Start(Get("http://a/2"));
  http.Poll();
  EXPECT_FALSE(http.Take(cancelled));
  EXPECT_EQ(http.Take(next)->body, "for the next");
  // The cancelled request stays in the record, only marked.
  EXPECT_TRUE(http.sent()[0].cancelled);
  EXPECT_FALSE(http.sent()[1].cancelled);
}

}  // namespace
}  // namespace ludo
