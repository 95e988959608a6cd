// The request shapes as they arrive at a recording HTTP endpoint on loopback, sent by the real
// HTTP client from load routines.
#include "client/account/request_shapes.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "client/account/session_token.h"
#include "client/account/transfer.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "platform/client_settings.h"
#include "platform/curl/curl_http_client.h"
#include "platform/services.h"
#include "tests/support/scripted_http_server.h"

namespace ludo {
namespace {

using Received = testing::ScriptedHttpServer::Received;
using testing::ScriptedHttpServer;

// Routines need a component to run on; this one adds nothing of its own.
class Host : public Component {};

// `*got` stays empty until the transfer has ended, which is what the waiting loops test for.
Routine Send(HttpRequest request, std::optional<HttpResponse>* got) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  *got = std::move(answer);
}

// Connects the real HTTP client to a test runtime and a local recording server. Members are
// destroyed in reverse order, so the runtime, whose service polls the client, goes before the
// client does.
class RequestShapesTest : public ::testing::Test {
 protected:
  RequestShapesTest() {
    Services services;
    services.http = http_.get();
    previous_ = Services::Install(services);
    // Polling is tied to the runtime, so a transfer makes progress only while a test keeps
    // stepping frames.
    runtime_.runtime().AddService([this] { http_->Poll(); });
    host_ = GameObject::Create("Host")->AddComponent<Host>();
    // The token is shared static state; clearing it here and in the destructor keeps one test's
    // login out of the next.
    SessionToken::Clear();
  }
  ~RequestShapesTest() override {
    SessionToken::Clear();
    // Puts the former services back while http_ still exists, so the installed set does not keep a
    // pointer to a destroyed client.
    Services::Install(previous_);
  }

  // Sends `request` from a load routine and runs frames until its answer is applied.
  Received RoundTrip(HttpRequest request) {
    std::optional<HttpResponse> got;
    host_->StartRoutine(Send(std::move(request), &got));
    // Real sockets need wall-clock time, not game time; the limit turns a lost answer into a
    // failed expectation instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < end) {
      runtime_.Step();
      // A short pause gives the exchange time to move without a busy loop.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(got && got->status == 200) << "no answer";
    auto received = server_.received();
    // The server keeps the requests of earlier round trips, so the newest is the last. The empty
    // case is handled apart because back() on an empty vector is undefined.
    return received.empty() ? Received{} : received.back();
  }

  // The lookup is exact and the keys are in lower case, so pass "secretkey", not "SecretKey". An
  // absent header gives nullopt, which differs from one with an empty value.
  static std::optional<std::string> Header(const Received& r, const std::string& lower_name) {
    auto it = r.headers.find(lower_name);
    if (it == r.headers.end()) return std::nullopt;
    return it->second;
  }

  testing::ScriptedHttpServer server_;
  std::unique_ptr<HttpClient> http_ = NewCurlHttpClient();
  Services previous_;
  ludo::testing::TestRuntime runtime_;
  Host* host_ = nullptr;
};

TEST_F(RequestShapesTest, EachShapeArrivesWithItsMethodHeadersAndBody) {
  // In the optional fields nullopt means that the header must be absent, not that it goes
  // unchecked.
  struct Case {
    const char* name;
    HttpRequest request;
    const char* method;
    std::optional<std::string> content_type;
    std::optional<std::string> cache_control;
    const char* body;
  };
  const std::string url = server_.Url("/api/Shape?userid=LL1");
  const Case cases[] = {
      {"read request", ReadRequest(url, "K1", Member::kNone), "GET", std::nullopt, std::nullopt, ""},
      {"query post", QueryPost(url, "K1", Member::kNone), "POST", "application/x-www-form-urlencoded",
       std::nullopt, ""},
      {"form post", FormPost(url, {{"a", "1"}, {"b", ""}}, "K1", Member::kNone), "POST",
       "application/x-www-form-urlencoded", "no-cache", "a=1&b="},
  };
  for (const Case& c : cases) {
    Received got = RoundTrip(c.request);
    EXPECT_EQ(got.method, c.method) << c.name;
    EXPECT_EQ(got.target, "/api/Shape?userid=LL1") << c.name;
    EXPECT_EQ(Header(got, "secretkey"), "K1") << c.name;
    // A form post names its type both in the header list and in content_type; the server must
    // still see the plain value.
    EXPECT_EQ(Header(got, "content-type"), c.content_type) << c.name;
    EXPECT_EQ(Header(got, "cache-control"), c.cache_control) << c.name;
    EXPECT_EQ(got.body, c.body) << c.name;
    EXPECT_EQ(Header(got, "authorization"), std::nullopt) << c.name;
  }
}

TEST_F(RequestShapesTest, OnlyAMembersRequestCarriesTheSessionToken) {
  const std::string url = server_.Url("/api/Token");
  // The fixture cleared the token, so naming the member is not enough to produce the header.
  EXPECT_EQ(Header(RoundTrip(QueryPost(url, "K", Member::kNamed)), "authorization"), std::nullopt)
      << "no token before a login";
  // The second argument sets the issuing server. Its path differs from the one requested below,
  // which shows that the path plays no part in the match.
  SessionToken::Set("tok-123", server_.Url("/api/AccountAPI"));
  EXPECT_EQ(Header(RoundTrip(QueryPost(url, "K", Member::kNamed)), "authorization"), "Bearer tok-123");
  EXPECT_EQ(Header(RoundTrip(ReadRequest(url, "K", Member::kNamed)), "authorization"), "Bearer tok-123");
  // The token is still set here, so the missing header comes from Member::kNone alone.
  EXPECT_EQ(Header(RoundTrip(QueryPost(url, "K", Member::kNone)), "authorization"), std::nullopt);
}

TEST_F(RequestShapesTest, QueryValuesArrivePercentEncoded) {
  Received got = RoundTrip(ReadRequest(
      server_.Url("/api/User/UserDetails" + Query({{"userid", "LL 100"}, {"next", "a/b:c=d&e#f%41+"}})), "K", Member::kNone));
  // The "%" of "%41" is itself encoded, giving "%2541"; left alone, the server would decode it to
  // "A". Likewise "+" becomes %2B, since some decoders read a bare "+" as a space.
  EXPECT_EQ(got.target, "/api/User/UserDetails?userid=LL%20100&next=a%2Fb%3Ac%3Dd%26e%23f%2541%2B");
}

TEST_F(RequestShapesTest, TheTokenGoesOnlyToTheOriginThatIssuedIt) {
  // A second server running at the same time has an origin of its own.
  ScriptedHttpServer elsewhere;
  SessionToken::Set("tok-9", server_.Url("/api/AccountAPI"));
  // Shows first that the token is live, so its absence in the second request can only be due to
  // the other origin.
  EXPECT_EQ(Header(RoundTrip(ReadRequest(server_.Url("/api/Dashboard/Details"), "K", Member::kNamed)), "authorization"),
            "Bearer tok-9");
  std::optional<HttpResponse> got;
  // Sent by hand because RoundTrip reads what server_ received, and this request arrives at the
  // other server.
  host_->StartRoutine(Send(QueryPost(elsewhere.Url("/api/AccountAPI/Game_Result"), "K", Member::kNamed), &got));
  while (!got) {
    runtime_.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(elsewhere.received().size(), 1u);
  EXPECT_EQ(elsewhere.received()[0].headers.count("authorization"), 0u) << "another server, another origin";
}

TEST_F(RequestShapesTest, ABase64FormFieldDecodesToTheSameText) {
  // Contains "+", "/" and "=", the base64 characters that form encoding has to escape; a bare "+"
  // would come back as a space.
  const std::string base64 = "iVBORw0KGgo+AAAA/NSUhE=Ug==";
  Received got = RoundTrip(
      FormPost(server_.Url("/api/MyProfile/AdharFront"), {{"userid", "LL 1"}, {"image", base64}}, "K", Member::kNone));
  // In a form body the space of "LL 1" is written "+", while Query() writes %20.
  EXPECT_EQ(got.body, "userid=LL+1&image=iVBORw0KGgo%2BAAAA%2FNSUhE%3DUg%3D%3D");
  // The first "&" must be the separator, since one inside a value would be encoded; skipping the 7
  // characters of "&image=" leaves the value.
  auto amp = got.body.find('&');
  EXPECT_EQ(testing::FormDecode(got.body.substr(amp + std::string("&image=").size())), base64);
}

TEST(QueryTest, JoinsPairsInOrderWithEveryReservedByteEncoded) {
  // No pairs give no "?" either, so the result can be appended to an address unconditionally.
  EXPECT_EQ(Query({}), "");
  EXPECT_EQ(Query({{"userid", "a&b"}, {"password", ""}}), "?userid=a%26b&password=");
  // Encoding works on bytes, not characters: "ü" is two bytes in UTF-8 and becomes "%C3%BC".
  EXPECT_EQ(QueryEncode("p&ss=1 x#y%41+ü~._-"), "p%26ss%3D1%20x%23y%2541%2B%C3%BC~._-");
}

TEST(SetHeaderTest, ReplacesAHeaderOfTheSameNameInAnyCase) {
  HttpRequest request = QueryPost("http://x.test/", "K", Member::kNone);
  SetHeader(&request, "secretkey", "K2");
  SetHeader(&request, "Content-Type", "application/json");
  // The secret was replaced in place, while Content-Type was appended: a query post keeps its type
  // outside the list, so 1 + 1 = 2.
  ASSERT_EQ(request.headers.size(), 2u);
  EXPECT_EQ(request.headers[0].value, "K2");
  EXPECT_EQ(request.headers[1].name, "Content-Type");
}

}  // namespace
}  // namespace ludo
