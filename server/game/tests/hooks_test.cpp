// What the core offers extensions beyond requests: settings, vetoes over joins and variables, proven
// logins that take a stale session over, repeated logins, the fault boundary and timers on a manual
// clock. A small probe extension exercises each over real loopback connections.
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;
using namespace std::chrono_literals;

// One extension serves all the tests here, and each hook reacts to a fixed trigger: the password
// "proof", the room "Private", the variable "forbidden" or a command name. Anything else takes the
// ordinary path, so a test chooses the behaviour purely by what its client sends.
class ProbeExtension final : public Extension {
 public:
  bool Init(ExtensionApi& api, std::string* error) override {
    api_ = &api;
    // The key is asked for without its prefix; the configuration holds it as
    // zone.Probe.refuse_to_start. Returning false makes GameServer::Create fail, and the text set
    // here appears in its error after the zone's name.
    if (api.ZoneSetting("refuse_to_start").value_or("") == "yes") {
      *error = "setting zone.Probe.refuse_to_start says so";
      return false;
    }
    return true;
  }
  LoginVerdict CheckLogin(const LoginAttempt& a) override {
    // A proven login may take the name over from a live session. Other passwords get the base
    // class's verdict.
    if (a.password == "proof") return LoginVerdict::Proven();
    return Extension::CheckLogin(a);
  }
  std::string CheckJoin(UserId, RoomId room, bool) override {
    auto info = api_->FindRoom(room);
    // A non-empty text refuses the join and reaches the client as the error message; an empty one
    // allows it. A room that is not found is not refused here.
    return info && info->name == "Private" ? "room Private is not for you" : "";
  }
  // One forbidden name rejects the whole update, including the other variables in it.
  bool AllowVariables(UserId, const DataObject& update) override { return !update.Contains("forbidden"); }
  void OnRequest(const ExtensionCall& call) override {
    if (call.cmd == "throw") throw std::runtime_error("a fault on purpose");
    if (call.cmd == "throwLater") {
      // This throws from the timer, after the request has ended, so it tests a different path from
      // "throw".
      api_->StartTimer(1s, [] { throw std::runtime_error("a timer fault on purpose"); });
      return;
    }
    DataObject out;
    if (call.cmd == "setting") {
      out.PutText("value", api_->ZoneSetting(call.params.GetText("key")).value_or("(unset)"));
      out.PutText("server", api_->ServerSetting(call.params.GetText("key")).value_or("(unset)"));
    } else if (call.cmd == "later") {
      // Copied because the timer runs long after the call has ended.
      UserId user = call.user;
      api_->StartTimer(25s, [this, user] { api_->Send(user, "later", DataObject{}); });
      return;
    }
    // Any other command, such as "ping", is answered under its own name with an empty object. The
    // tests use that answer as a sign that earlier requests on the connection have been served.
    api_->Send(call.user, call.cmd, out);
  }
  void OnUserLeftRoom(UserId, RoomId, LeaveCause cause) override { last_cause = cause; }

  // Static because the server creates the extension through the registry and the tests hold no
  // pointer to it. The value carries over from one test to the next.
  inline static LeaveCause last_cause = LeaveCause::kLeft;

 private:
  ExtensionApi* api_ = nullptr;
};

GameConfig ProbeConfig() {
  GameConfig config = TestConfig();
  // The second value, "probe", is the key under which ProbeRegistry offers the extension.
  config.zones.push_back(ZoneConfig{"Probe", "probe", {"Open", "Private"}, 4, 4});
  config.settings.Set("zone.Probe.color", "green");
  config.settings.Set("account_base_url", "http://127.0.0.1:1");
  return config;
}

ExtensionRegistry ProbeRegistry() {
  return {{"probe", [] { return std::unique_ptr<Extension>(new ProbeExtension); }}};
}

auto Cmd(const std::string& name) {
  return [name](const RealtimeEvent& e) { return e.cmd == name; };
}

TEST(ExtensionHooks, SettingsAndARefusalToStart) {
  {
    TestServer server(ProbeConfig(), ProbeRegistry(), false);
    TestClient ann;
    ann.LoginTo(server.port(), "ann", "Probe");
    // The three keys cover a setting of the zone alone, one of the server alone and one that is
    // set nowhere. They show that neither lookup falls back to the other.
    for (auto [key, value, server_value] : {std::tuple{"color", "green", "(unset)"},
                                            std::tuple{"account_base_url", "(unset)", "http://127.0.0.1:1"},
                                            std::tuple{"size", "(unset)", "(unset)"}}) {
      DataObject ask;
      ask.PutText("key", key);
      ASSERT_TRUE(ann.client.SendExtensionRequest("setting", ask, -1));
      auto e = ann.Next(K::kExtensionResponse, Cmd("setting"));
      EXPECT_EQ(e.params.GetText("value"), value) << key;
      EXPECT_EQ(e.params.GetText("server"), server_value) << key;
    }
  }
  GameConfig config = ProbeConfig();
  config.settings.Set("zone.Probe.refuse_to_start", "yes");
  std::string error;
  ExtensionRegistry registry = ProbeRegistry();
  // The server is created directly here, without TestServer, so the test extension is registered
  // by hand.
  registry.emplace("test", MakeTestExtension);
  EXPECT_FALSE(GameServer::Create(config, registry, &error));
  EXPECT_EQ(error, "zone Probe: setting zone.Probe.refuse_to_start says so");
}

TEST(ExtensionHooks, JoinAndVariableVetoes) {
  TestServer server(ProbeConfig(), ProbeRegistry(), false);
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann", "Probe");
  bob.LoginTo(server.port(), "bob", "Probe");
  ASSERT_TRUE(ann.client.JoinRoom("Private", "", -1, true));
  EXPECT_EQ(ann.Next(K::kRoomJoinError).error_message, "room Private is not for you");
  ann.Join("Open");
  bob.Join("Open");

  // A vetoed update is neither told nor kept; the next allowed one is told with only its own names.
  DataObject vetoed, allowed;
  vetoed.PutInt("forbidden", 1);
  vetoed.PutInt("Token", 2);
  allowed.PutBool("turnOver", true);
  // Both updates travel over one connection in order. If the first had been told, bob would
  // receive it before the allowed one. "Token" is harmless by itself and shows that nothing of a
  // vetoed update is kept.
  ASSERT_TRUE(ann.client.SetUserVariables(vetoed));
  ASSERT_TRUE(ann.client.SetUserVariables(allowed));
  auto told = bob.Next(K::kUserVariablesUpdate);
  EXPECT_EQ(told.changed_vars, (std::vector<std::string>{"turnOver"}));
  ASSERT_TRUE(told.user);
  EXPECT_FALSE(told.user->variables.Contains("Token"));
  EXPECT_FALSE(told.user->variables.Contains("forbidden"));
  // Looks through the events bob has received but not yet taken, where a second update would show
  // up.
  for (std::size_t i = bob.taken; i < bob.events.size(); ++i) {
    EXPECT_NE(bob.events[i].kind, K::kUserVariablesUpdate);
  }
}

TEST(ExtensionHooks, AProvenLoginTakesAStaleSessionOver) {
  TestServer server(ProbeConfig(), ProbeRegistry(), false);
  TestClient old_device, bob, new_device, stranger;
  // A fatal assertion inside a helper only returns from that helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(old_device.ConnectTo(server.port()));
  ASSERT_TRUE(old_device.client.Login("ann", "proof", "Probe"));
  old_device.Next(K::kLogin);
  bob.LoginTo(server.port(), "bob", "Probe");
  old_device.Join("Open");
  bob.Join("Open");

  // Without proof the name stays taken.
  stranger.ConnectTo(server.port());
  ASSERT_TRUE(stranger.client.Login("ann", "", "Probe"));
  EXPECT_EQ(stranger.Next(K::kLoginError).error_message, "user ann is already logged in");

  new_device.ConnectTo(server.port());
  ASSERT_TRUE(new_device.client.Login("ann", "proof", "Probe"));
  EXPECT_EQ(new_device.Next(K::kLogin).zone, "Probe");
  auto lost = old_device.Next(K::kConnectionLost);
  EXPECT_NE(lost.reason.find("logged in from another connection"), std::string::npos) << lost.reason;
  auto left = bob.Next(K::kUserExitRoom);
  EXPECT_EQ(left.user->name, "ann");
  // Read after bob has seen the exit. The initial value is kLeft, so a hook that never ran could
  // not pass in a fresh process. A session that is taken over counts as a lost connection, not as
  // a voluntary leave.
  EXPECT_EQ(ProbeExtension::last_cause, LeaveCause::kConnectionLost);
  // The new session is a full one.
  new_device.Join("Open");
  EXPECT_EQ(bob.Next(K::kUserEnterRoom).user->name, "ann");
}

TEST(ExtensionHooks, ASecondLoginOnOneConnectionChangesNothing) {
  TestServer server(ProbeConfig(), ProbeRegistry(), false);
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "Probe");
  // Repeating the same name and zone is answered as a success. The two attempts after it change
  // first the zone and then the name, and both are refused.
  ASSERT_TRUE(ann.client.Login("ann", "", "Probe"));
  EXPECT_EQ(ann.Next(K::kLogin).zone, "Probe");
  ASSERT_TRUE(ann.client.Login("ann", "", "LudoGame"));
  EXPECT_EQ(ann.Next(K::kLoginError).error_message, "already logged in as ann in zone Probe");
  ASSERT_TRUE(ann.client.Login("zed", "", "Probe"));
  EXPECT_EQ(ann.Next(K::kLoginError).error_message, "already logged in as ann in zone Probe");
  // Still logged in as ann: requests are served, the name is still taken.
  ASSERT_TRUE(ann.client.SendExtensionRequest("ping", {}, -1));
  ann.Next(K::kExtensionResponse, Cmd("ping"));
  TestClient other;
  other.ConnectTo(server.port());
  ASSERT_TRUE(other.client.Login("ann", "", "Probe"));
  EXPECT_EQ(other.Next(K::kLoginError).error_message, "user ann is already logged in");
}

TEST(ExtensionHooks, AFaultInAnExtensionStopsOnlyThatCall) {
  TestServer server(ProbeConfig(), ProbeRegistry(), true);
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann", "Probe");
  bob.LoginTo(server.port(), "bob", "LudoGame");
  ASSERT_TRUE(ann.client.SendExtensionRequest("throw", {}, -1));
  ASSERT_TRUE(ann.client.SendExtensionRequest("throwLater", {}, -1));
  ASSERT_TRUE(ann.client.SendExtensionRequest("ping", {}, -1));
  // The three requests are served in order, so this answer shows that the timer has been started.
  // Advancing the clock earlier could miss it.
  ann.Next(K::kExtensionResponse, Cmd("ping"));
  server.Advance(2s);  // the throwing timer runs
  ASSERT_TRUE(ann.client.SendExtensionRequest("ping", {}, -1));
  ann.Next(K::kExtensionResponse, Cmd("ping"));
  // Bob is in another zone with another extension, which must be unaffected by both faults.
  ASSERT_TRUE(bob.client.SendExtensionRequest("echo", {}, -1));
  bob.Next(K::kExtensionResponse, Cmd("echo"));
  EXPECT_TRUE(ann.client.IsConnected());
}

TEST(ExtensionHooks, TimersRunOnTheManualClock) {
  TestServer server(ProbeConfig(), ProbeRegistry(), true);
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "Probe");
  ASSERT_TRUE(ann.client.SendExtensionRequest("later", {}, -1));
  ASSERT_TRUE(ann.client.SendExtensionRequest("ping", {}, -1));
  ann.Next(K::kExtensionResponse, Cmd("ping"));  // "later" has been served by now
  // One second short of the 25 the timer needs. The ping that follows gives a wrongly early answer
  // time to arrive before the events are searched.
  server.Advance(24s);
  ASSERT_TRUE(ann.client.SendExtensionRequest("ping", {}, -1));
  ann.Next(K::kExtensionResponse, Cmd("ping"));
  for (std::size_t i = 0; i < ann.events.size(); ++i) EXPECT_NE(ann.events[i].cmd, "later");
  // Brings the clock to 24 + 1 = 25 seconds, exactly when the timer is due.
  server.Advance(1s);
  ann.Next(K::kExtensionResponse, Cmd("later"));
}

// At 2.5 s, "a" has run at 1 s and its nested timer at 1 + 1 = 2 s, while "b" was cancelled. The
// nested delay counts from the moment "a" was due; counted from 2.5 s it would not have run yet.
// The further 0.5 s reaches 3 s, and "c" runs exactly when due.
TEST(ManualTimers, RunInDueOrderIncludingOnesScheduledWhileRunning) {
  ManualTimerService timers;
  std::vector<std::string> ran;
  timers.Schedule(3s, [&] { ran.push_back("c"); });
  auto b = timers.Schedule(2s, [&] { ran.push_back("b"); });
  timers.Schedule(1s, [&] {
    ran.push_back("a");
    timers.Schedule(1s, [&] { ran.push_back("a2"); });
  });
  EXPECT_TRUE(timers.Cancel(b));
  // A timer that is already cancelled is no longer known, so the second call reports false.
  EXPECT_FALSE(timers.Cancel(b));
  timers.Advance(2500ms);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "a2"}));
  timers.Advance(500ms);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "a2", "c"}));
  EXPECT_EQ(timers.pending(), 0u);
}

}  // namespace
}  // namespace ludo::game::testing
