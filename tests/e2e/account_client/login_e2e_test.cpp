// The Login scene against the real account server, driven through its objects as a member would
// (the automation driver's steps), and the match requests with the session token it leaves.
#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "client/account/match_begin.h"
#include "client/account/match_result.h"
#include "client/account/session_token.h"
#include "client/automation/driver.h"
#include "client/match/user_data.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"
#include "platform/client_settings.h"
#include "platform/curl/curl_http_client.h"
#include "platform/services.h"
#include "scenes/login/login_scene.h"
#include "tests/support/account_server_process.h"
#include "tests/support/scripted_http_server.h"

namespace ludo {
namespace {

constexpr char kToast[] = "Login/MessageManager/Toasts/Toast/Text";

// A host for the match requests, as the match screens would be.
class MatchHost : public Component {};

class LoginE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.error();
    PointAt(server_.BaseUrl(), server_.secret());
    SessionToken::Clear();
    UserData::username.clear();
    UserData::userId.reset();
    runtime_.runtime().AddService([this] { http_->Poll(); });  // as the program's loop does
    auto& scenes = runtime_.runtime().scenes();
    RegisterLoginScene(scenes);
    scenes.Register(SceneNames::kLobby, [](Scene&) { GameObject::Create("Lobby"); });
    scenes.Register(SceneNames::kMain, [](Scene&) {
      GameObject* root = GameObject::Create("Main");
      MessageManager::CreateIn(*root);
      root->AddComponent<MatchHost>();
    });
    LoadScene(SceneNames::kLogin);
  }
  void TearDown() override { Services::Install(previous_); }

  void PointAt(const std::string& base, const std::string& secret) {
    settings_.accountBaseUrl = base;
    settings_.demoAccountBaseUrl = base;
    settings_.apiSecret = secret;
    Services services;
    services.http = http_.get();
    services.settings = &settings_;
    Services::Install(services);
    UserData::secretKey = secret;  // as the program does at start
  }

  void LoadScene(const char* name) {
    runtime_.runtime().scenes().LoadScene(name);
    runtime_.Step();
  }

  // Runs frames until `done` holds; the server answers on its own threads meanwhile.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime_.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }

  // Runs an automation script on the live screens; returns the driver's failure, or empty.
  std::string Drive(const std::string& script) {
    std::ostringstream out;
    Driver driver(runtime_.runtime(), nullptr, out);
    std::string error;
    if (!driver.Load(script, &error)) return error;
    if (!RunUntil([&] {
          driver.Tick();
          return driver.finished();
        })) {
      return "the script did not finish";
    }
    return driver.failure();
  }

  std::string SceneName() { return runtime_.runtime().scenes().active().name(); }

  // Registers "e2emember" under the root through the form; returns the driver's failure or empty.
  std::string Register(const std::string& password) {
    return Drive(
        "wait-scene Login\n"
        "click Login/LoginPanel/SignUpLink\n"
        "type Login/SignUpPanel/UserName e2emember\n"
        "type Login/SignUpPanel/Password " + password + "\n"
        "type Login/SignUpPanel/ConfirmPassword " + password + "\n"
        "type Login/SignUpPanel/FirstName Asha\n"
        "type Login/SignUpPanel/LastName Rao\n"
        "type Login/SignUpPanel/Mobile 9800000000\n"
        "type Login/SignUpPanel/Email asha@example.org\n"
        "click Login/SignUpPanel/SponsorQuestionButton\n"
        "click Login/SignUpPanel/SponsorQuestion/Yes\n"
        "type Login/SignUpPanel/SponsorId " + server_.rootId() + "\n"
        "click Login/SignUpPanel/Avatars/Avatar2\n"
        "expect-visible Login/SignUpPanel/Avatars/Avatar2/Indicator\n"
        "click Login/SignUpPanel/TermsBox\n"
        "expect-visible Login/SignUpPanel/TermsBox/Tick\n"
        "click Login/SignUpPanel/SignUpButton\n"
        "wait-scene Lobby 30\n");
  }

  // Logs in through the form, then runs `then`; returns the first failure, or empty.
  std::string Login(const std::string& id, const std::string& password, const std::string& then) {
    std::string failure = Drive("wait-scene Login\n"
                                "type Login/LoginPanel/UserId " + id + "\n"
                                "type Login/LoginPanel/Password " + password + "\n"
                                "click Login/LoginPanel/LoginButton\n");
    return failure.empty() ? Drive(then) : failure;
  }

  testing::AccountServerProcess server_;
  std::unique_ptr<HttpClient> http_ = NewCurlHttpClient();  // outlives the runtime's routines
  ClientSettings settings_;
  Services previous_ = Services::Get();
  ludo::testing::TestRuntime runtime_;
};

TEST_F(LoginE2eTest, RegistersUnderTheRootLandsInLobbyAndLogsInAgain) {
  const std::string password = "Secret-" + testing::RandomText(8, "abcdefgh23456789");
  ASSERT_EQ(Register(password), "");
  const std::string assigned = UserData::username;
  EXPECT_NE(assigned, "e2emember") << "the new member logs in with the id the server assigned";
  EXPECT_FALSE(assigned.empty());
  EXPECT_TRUE(UserData::userId.has_value());
  EXPECT_TRUE(SessionToken::Has());

  SessionToken::Clear();
  LoadScene(SceneNames::kLogin);
  ASSERT_EQ(Login(assigned, password, "wait-scene Lobby 30\n"), "");
  EXPECT_EQ(UserData::username, assigned);
  EXPECT_TRUE(SessionToken::Has());
}

// Passwords with the characters a URL gives meaning to are stored and checked as typed: each one
// registers a member through the form, then logs in again with it, and a cut version is refused.
TEST_F(LoginE2eTest, HardPasswordsRoundTripThroughTheRealServer) {
  for (const std::string password : {"p&ss=1", "a%41b%", "x#y#y#", "secret#2024", "plus+sign", "sp ace?q=1&x", "ünï©ode/\\\""}) {
    SessionToken::Clear();
    LoadScene(SceneNames::kLogin);
    ASSERT_EQ(Register(password), "") << password;
    const std::string assigned = UserData::username;
    SessionToken::Clear();
    LoadScene(SceneNames::kLogin);
    ASSERT_EQ(Login(assigned, password, "wait-scene Lobby 30\n"), "") << password;
    EXPECT_TRUE(SessionToken::Has()) << password;
    SessionToken::Clear();
    LoadScene(SceneNames::kLogin);
    // What a query cut at its first reserved character would have stored.
    const std::string cut = password.substr(0, std::min(password.find_first_of("&%#+ ?/"), password.size() - 1));
    EXPECT_EQ(Login(assigned, cut, std::string("wait-text ") + kToast + " Invalid user id or password\n"), "")
        << "what was stored is all of " << password << ", not " << cut;
  }
}

TEST_F(LoginE2eTest, WrongPasswordShowsTheServersMessageAndStays) {
  ASSERT_EQ(Login(server_.rootId(), "not-the-password",
                  std::string("wait-text ") + kToast + " Invalid user id or password\n"),
            "");
  EXPECT_EQ(SceneName(), SceneNames::kLogin);
  EXPECT_EQ(UserData::username, server_.rootId());
  EXPECT_FALSE(SessionToken::Has());
}

TEST_F(LoginE2eTest, StoppedServerShowsApiError) {
  server_.Stop();
  ASSERT_EQ(Login(server_.rootId(), "whatever1", std::string("wait-text ") + kToast + " API error please check\n"),
            "");
  EXPECT_EQ(SceneName(), SceneNames::kLogin);
}

TEST_F(LoginE2eTest, Status500ShowsApiErrorEvenWithASuccessBody) {
  ludo::testing::ScriptedHttpServer stub;
  stub.SetHandler([](const auto&) {
    return ludo::testing::ScriptedHttpServer::Reply{500, R"({"success":"true","message":"ok","token":"t"})"};
  });
  PointAt(stub.Url(), server_.secret());
  LoadScene(SceneNames::kLogin);
  ASSERT_EQ(Login("LL100001", "whatever1", std::string("wait-text ") + kToast + " API error please check\n"),
            "");
  EXPECT_EQ(SceneName(), SceneNames::kLogin);
  EXPECT_FALSE(SessionToken::Has());
  ASSERT_EQ(stub.received().size(), 1u);
  EXPECT_EQ(stub.received()[0].target, "/api/AccountAPI");
  EXPECT_EQ(stub.received()[0].body, "userid=LL100001&password=whatever1");
}

// The token of the login authorizes the member's match requests: refused until the member's ID is
// active, then allowed with the plan's pool; the result is recorded and "Lobby" follows 2.0 s later.
TEST_F(LoginE2eTest, MatchBeginAndResultCarryTheSessionToken) {
  const std::string password = "Secret-" + testing::RandomText(8, "abcdefgh23456789");
  ASSERT_EQ(Register(password), "");
  const std::string member = UserData::username;

  LoadScene(SceneNames::kMain);
  auto* host = GameObject::Find("Main")->GetComponent<MatchHost>();
  auto toastText = [] {
    GameObject* toasts = GameObject::Find("Main/MessageManager/Toasts");
    if (!toasts || toasts->childCount() == 0) return std::string();
    return toasts->GetChild(toasts->childCount() - 1)->GetChild(0)->GetComponent<Text>()->text;
  };
  std::optional<std::string> pool;
  MatchBegin::Send(*host, member, [&](const std::string& p) { pool = p; });
  // The registration's welcome toast is carried into this scene first; the refusal follows it.
  ASSERT_TRUE(RunUntil([&] { return toastText() == "Sorry, activate your ID to play online"; })) << toastText();
  EXPECT_FALSE(pool);

  ASSERT_TRUE(server_.Admin("transfer-pins --to " + member + " --plan 1 --count 1", nullptr));
  ASSERT_TRUE(server_.Admin("activate --member " + member, nullptr));
  MatchBegin::Send(*host, member, [&](const std::string& p) { pool = p; });
  ASSERT_TRUE(RunUntil([&] { return pool.has_value(); }));
  EXPECT_FALSE(pool->empty());

  MatchResult::CallApi(*host, true);
  ASSERT_TRUE(RunUntil([&] { return toastText() == "Congratulations, your win is recorded"; }));
  const double answered = runtime_.runtime().time().game_time;
  ASSERT_TRUE(RunUntil([&] { return SceneName() == SceneNames::kLobby; }));
  EXPECT_NEAR(runtime_.runtime().time().game_time - answered, MatchResult::kLobbyDelay,
              2 * runtime_.frame_seconds());
}

}  // namespace
}  // namespace ludo
