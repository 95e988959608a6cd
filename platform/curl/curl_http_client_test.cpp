/*
 * Drives the client against a scripted server and checks both ends: the response the caller takes
 * and the requests the server recorded. A test builds a request, RunOne or RunUntilAnswered polls
 * it to an answer, and Answer picks the server's reply from the request's target. Transfers
 * advance only inside Poll, so a test that needs one in flight has to keep polling itself.
 * Failures arrive as flags on the response, which is why refused and broken requests go through
 * the same helpers as good ones.
 */
#include "platform/curl/curl_http_client.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scripted_http_server.h"

namespace ludo {
namespace {

// Polls as the frame loop would until every id has an answer (or a generous cap runs out).
std::vector<std::optional<HttpResponse>> RunUntilAnswered(HttpClient& client,
                                                          const std::vector<HttpRequestId>& ids) {
  // Slot i belongs to ids[i], whatever order the transfers finish in.
  std::vector<std::optional<HttpResponse>> answers(ids.size());
  // With a sleep of at least 1 ms per round, the cap is 20 seconds or more, longer than the ten
  // seconds a lone /pair request is held.
  for (int frame = 0; frame < 20000; ++frame) {
    client.Poll();
    bool all = true;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Take gives an answer out once, so a filled slot must not be asked again: the second call
      // would overwrite it with nothing.
      if (!answers[i]) answers[i] = client.Take(ids[i]);
      all = all && answers[i].has_value();
    }
    if (all) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answers;
}

HttpResponse RunOne(HttpClient& client, HttpRequest request) {
  auto answers = RunUntilAnswered(client, {client.Start(std::move(request))});
  EXPECT_TRUE(answers[0].has_value()) << "no answer";
  // EXPECT_TRUE does not end the test, so a missing answer becomes a default response instead of a
  // read of an empty optional.
  return answers[0].value_or(HttpResponse{});
}

using testing::ScriptedHttpServer;

// The endpoint's answers, by path:
//   /redirect        302 to /landed
//   /status/500      500 with a JSON body
//   /hold...         waits until ReleaseHeld() (or shutdown), then 200 "held"
//   /pair...         waits until a second /pair request has arrived, then 200 "paired" to both
//                    (504 "alone" when no partner comes within ten seconds)
//   anything else    200 "ok"
ScriptedHttpServer::Reply Answer(ScriptedHttpServer& server, const ScriptedHttpServer::Received& got) {
  ScriptedHttpServer::Reply reply{200, "ok", "text/plain", {}};
  // rfind with position 0 is a prefix test, so "/pair?n=1" matches "/pair". The plain "/redirect"
  // is compared whole and so leaves "/redirect-to?..." to its own branch.
  if (got.target.rfind("/hold", 0) == 0) {
    server.Hold();
    reply.body = "held";
  } else if (got.target.rfind("/pair", 0) == 0) {
    // The count covers everything the server has received so far, so both waiting handlers see the
    // same total reach 2 and both reply 200.
    const bool paired = server.AwaitReceived(
        [](const std::vector<ScriptedHttpServer::Received>& all) {
          return std::count_if(all.begin(), all.end(), [](const auto& r) { return r.target.rfind("/pair", 0) == 0; }) >= 2;
        },
        std::chrono::seconds(10));
    reply.status = paired ? 200 : 504;
    reply.body = paired ? "paired" : "alone";
  } else if (got.target == "/redirect") {
    reply.status = 302;
    reply.headers = {{"Location", "/landed"}};
    reply.body = "";
  } else if (got.target.rfind("/redirect-to?", 0) == 0) {
    // Everything after the '?' becomes the Location as it stands, so a test can choose the target.
    // Unlike 302, a 307 keeps a POST a POST.
    reply.status = 307;
    reply.headers = {{"Location", got.target.substr(std::string("/redirect-to?").size())}};
    reply.body = "";
  } else if (got.target == "/status/500") {
    reply = {500, R"({"success":"true"})", "application/json", {}};
  }
  return reply;
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() {
    server_.SetHandler([this](const ScriptedHttpServer::Received& got) { return Answer(server_, got); });
  }

  // Declared before client_, so it is destroyed after it: the client drops its transfers while the
  // server still exists.
  ScriptedHttpServer server_;
  std::unique_ptr<HttpClient> client_ = NewCurlHttpClient();
};

TEST_F(CurlHttpClientTest, QuerySpaceArrivesAsPercent20AndSeparatorsUnchanged) {
  HttpRequest request;
  // The space must be escaped, while '&', '=', '/' and ':' must pass through, or the server would
  // see a different query.
  request.url = server_.Url("/api/User/UserDetails?userid=" + std::string("LL 100&x=a/b:c"));
  request.headers = {{"SecretKey", "K1"}};
  HttpResponse response = RunOne(*client_, request);
  EXPECT_EQ(response.status, 200);
  EXPECT_FALSE(response.transfer_failed);
  EXPECT_FALSE(response.status_error);
  EXPECT_EQ(response.body, "ok");
  ASSERT_EQ(server_.received().size(), 1u);
  auto got = server_.received()[0];
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.target, "/api/User/UserDetails?userid=LL%20100&x=a/b:c");
  EXPECT_EQ(got.headers["secretkey"], "K1");
}

TEST_F(CurlHttpClientTest, FormPostCarriesHeadersAndBase64SurvivesDecoding) {
  const std::string base64 = "iVBORw0K+Ggo/AAA=";
  HttpRequest request;
  request.method = HttpMethod::kPost;
  request.url = server_.Url("/api/MyProfile/AdharFront");
  request.headers = {{"Cache-Control", "no-cache"},
                     {"Content-Type", "application/x-www-form-urlencoded"},
                     {"SecretKey", "K2"}};
  // The base64 text holds '+', '/' and '=', which a form body would misread if sent raw: '+'
  // decodes to a space. The empty note comes last to show that a field without a value is still
  // sent.
  request.body = FormEncode({{"userid", "LL100"}, {"image", base64}, {"note", ""}});
  HttpResponse response = RunOne(*client_, request);
  EXPECT_EQ(response.status, 200);
  ASSERT_EQ(server_.received().size(), 1u);
  auto got = server_.received()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.headers["cache-control"], "no-cache");
  EXPECT_EQ(got.headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(got.headers["secretkey"], "K2");
  // "&note=" is 6 characters long, so finding it at size - 6 means the body ends there, with
  // nothing after the '='.
  EXPECT_EQ(got.body.rfind("&note="), got.body.size() - 6);
  auto image_begin = got.body.find("image=") + 6;
  auto image_end = got.body.find('&', image_begin);
  std::string image = got.body.substr(image_begin, image_end - image_begin);
  EXPECT_EQ(image.find_first_of("+/="), std::string::npos) << image;  // percent-encoded on the wire
  EXPECT_EQ(testing::FormDecode(image), base64);
}

TEST_F(CurlHttpClientTest, QueryPostSendsEmptyBodyWithItsContentType) {
  HttpRequest request;
  request.method = HttpMethod::kPost;
  request.url = server_.Url("/api/AccountAPI/Game_Begin?username=LL100");
  // No Content-Type header is set here, so the client has to build one from this field; the form
  // test above takes the other path, where an explicit header wins.
  request.content_type = "application/x-www-form-urlencoded";
  RunOne(*client_, request);
  ASSERT_EQ(server_.received().size(), 1u);
  auto got = server_.received()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.body, "");
  EXPECT_EQ(got.headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(got.headers.count("expect"), 0u);
}

TEST_F(CurlHttpClientTest, RedirectIsFollowed) {
  HttpRequest request;
  request.url = server_.Url("/redirect");
  HttpResponse response = RunOne(*client_, request);
  EXPECT_EQ(response.status, 200);
  // Two requests reach the server but the caller sees one answer: the hop is followed under the
  // same request id, and the relative "/landed" counts as the same origin.
  ASSERT_EQ(server_.received().size(), 2u);
  EXPECT_EQ(server_.received()[1].target, "/landed");
}

TEST_F(CurlHttpClientTest, RedirectsToAnotherOriginAreNotFollowed) {
  ScriptedHttpServer elsewhere;
  elsewhere.SetHandler([](const ScriptedHttpServer::Received&) { return ScriptedHttpServer::Reply{200, "taken", "text/plain", {}}; });
  HttpRequest request;
  request.method = HttpMethod::kPost;
  request.url = server_.Url("/redirect-to?" + elsewhere.Url("/steal"));
  request.headers = {{"SecretKey", "K"}, {"Authorization", "Bearer T"}};
  request.body = "a=1";
  HttpResponse response = RunOne(*client_, request);
  EXPECT_TRUE(response.transfer_failed);
  EXPECT_NE(response.error.find("another origin"), std::string::npos) << response.error;
  // The flag alone would not prove that the headers stayed home; the second server's empty record
  // does.
  EXPECT_TRUE(elsewhere.received().empty()) << "the secret and the token went to " << elsewhere.Url();
  // Within the origin a 307 is followed and keeps its method, body and headers.
  request.url = server_.Url("/redirect-to?" + server_.Url("/landed"));
  response = RunOne(*client_, request);
  EXPECT_EQ(response.status, 200);
  auto got = server_.received();
  // The first request left one entry, the followed one adds two: the redirect itself and then
  // /landed at index 2.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].target, "/landed");
  EXPECT_EQ(got[2].method, "POST");
  EXPECT_EQ(got[2].body, "a=1");
  EXPECT_EQ(got[2].headers["secretkey"], "K");
}

TEST_F(CurlHttpClientTest, Status500SetsStatusFlagAndKeepsBody) {
  HttpRequest request;
  request.url = server_.Url("/status/500");
  HttpResponse response = RunOne(*client_, request);
  EXPECT_EQ(response.status, 500);
  EXPECT_TRUE(response.status_error);
  // An HTTP error is still a completed transfer, so only status_error is set and the body stays
  // readable.
  EXPECT_FALSE(response.transfer_failed);
  EXPECT_EQ(response.body, R"({"success":"true"})");
}

TEST_F(CurlHttpClientTest, TransferFailuresSetTheTransferFlag) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(ScriptedHttpServer::UnusedPort()) + "/x";
  // Three ways to fail without a status: a port where nothing listens, a scheme outside http and
  // https, and an empty address. Each must still produce an answer with a reason.
  for (const std::string& url : {refused, std::string("file:///etc/passwd"), std::string()}) {
    HttpRequest request;
    request.url = url;
    HttpResponse response = RunOne(*client_, request);
    EXPECT_TRUE(response.transfer_failed) << url;
    EXPECT_FALSE(response.status_error) << url;
    EXPECT_FALSE(response.error.empty()) << url;
    EXPECT_TRUE(response.body.empty()) << url;
  }
}

TEST_F(CurlHttpClientTest, TwoTransfersInFlightTogetherBothComplete) {
  // Each /pair request is answered only once the other has arrived too.
  HttpRequest a, b;
  a.url = server_.Url("/pair?n=1");
  b.url = server_.Url("/pair?n=2");
  // Both are started before the first Poll. A client that ran them one after the other would leave
  // the first without a partner, and it would come back as 504 "alone".
  auto answers = RunUntilAnswered(*client_, {client_->Start(a), client_->Start(b)});
  for (const auto& answer : answers) {
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "paired");
  }
  EXPECT_EQ(client_->Outstanding(), 0);
}

TEST_F(CurlHttpClientTest, CancelledTransferNeverReports) {
  HttpRequest held;
  held.url = server_.Url("/hold");
  HttpRequestId held_id = client_->Start(held);
  // Polls until the server is holding the request, so that Cancel hits a transfer truly in flight
  // and not one still waiting to be sent.
  for (int frame = 0; frame < 20000 && server_.held() == 0; ++frame) {
    client_->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server_.held(), 1);
  client_->Cancel(held_id);
  server_.ReleaseHeld();

  HttpRequest later;
  later.url = server_.Url("/later");
  HttpResponse response = RunOne(*client_, later);
  EXPECT_EQ(response.status, 200);
  // The extra rounds give a late reply to the released request time to surface, if the cancel had
  // left anything behind.
  for (int frame = 0; frame < 50; ++frame) client_->Poll();
  EXPECT_FALSE(client_->Take(held_id).has_value());
  EXPECT_EQ(client_->Outstanding(), 0);
}

TEST_F(CurlHttpClientTest, AnswerIsHandedOverOnce) {
  HttpRequest request;
  request.url = server_.Url("/once");
  HttpRequestId id = client_->Start(request);
  // Even a finished answer is withheld until a Poll has announced it, so Take straight after Start
  // finds nothing.
  EXPECT_FALSE(client_->Take(id).has_value());  // nothing before the transfer has run
  auto answers = RunUntilAnswered(*client_, {id});
  ASSERT_TRUE(answers[0].has_value());
  // The first Take erased the entry, so the id is now unknown and yields nothing.
  EXPECT_FALSE(client_->Take(id).has_value());
}

TEST_F(CurlHttpClientTest, HeaderWithLineBreakIsRefused) {
  HttpRequest request;
  request.url = server_.Url("/x");
  // Sent as it is, this value would end its own header line and add a second header. Setup rejects
  // it before a curl handle exists, yet the refusal is still collected through Poll and Take.
  request.headers = {{"SecretKey", "K\r\nX-Injected: 1"}};
  HttpResponse response = RunOne(*client_, request);
  EXPECT_TRUE(response.transfer_failed);
  EXPECT_TRUE(server_.received().empty());
}

}  // namespace
}  // namespace ludo
