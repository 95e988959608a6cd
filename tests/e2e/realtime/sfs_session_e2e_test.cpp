// The session lifecycle against the real game server: connect, login and its guards, zone switch,
// logout, disconnect, reconnect, failed connections and a lost server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "client/realtime/zone_manager.h"
#include "engine/game_object.h"
#include "tests/e2e/realtime/sfs_e2e_fixture.h"

namespace ludo::testing {
namespace {

using SFSSessionTest = SFSE2ETest;

// Each expectation follows its call with no StepUntil in between, so the guards have to answer
// inside Login and Connect themselves. An answer that waited for the server would leave the flags
// false and the text empty.
TEST_F(SFSSessionTest, LoginGuardsAnswerAtOnceOnceLoggedIn) {
  EXPECT_EQ(SFS::loggedInUsername(), "");
  EXPECT_EQ(SFS::currentZone(), "");
  LoginAs("ann", ZoneManager::gameZone);  // connects first
  EXPECT_TRUE(SFS::connected());
  EXPECT_EQ(SFS::loggedInUsername(), "ann");
  EXPECT_EQ(SFS::lastUserName, "ann");
  EXPECT_EQ(SFS::currentZone(), "LudoGame");

  struct Case {
    const char* user;
    const char* zone;
    const char* failure;  // "" for success
  };
  // The second case differs from the running login only in its zone and the third only in its
  // user, so each text can come from one guard alone.
  const Case cases[] = {
      {"ann", "LudoGame", ""},
      {"ann", "BasicExamples", "already logged in in different zone"},
      {"bob", "LudoGame", "already logged in with different user"},
  };
  for (const Case& c : cases) {
    bool succeeded = false;
    std::string failure;
    SFS::Login(c.user, "", c.zone, [&] { succeeded = true; }, [&](const std::string& e) { failure = e; });
    EXPECT_EQ(succeeded, std::string(c.failure).empty()) << c.user << " " << c.zone;
    EXPECT_EQ(failure, c.failure) << c.user << " " << c.zone;
  }
  // Connect on a session that is already connected also calls back before it returns.
  bool connected_again = false;
  SFS::Connect([&] { connected_again = true; });
  EXPECT_TRUE(connected_again);
}

TEST_F(SFSSessionTest, TheServersRefusalsReachTheLoginFailure) {
  LogCapture log;
  const std::pair<const char*, const char*> cases[] = {
      {"Nowhere", "zone Nowhere does not exist"},
      {"LudoGame", "user name is empty"},
  };
  // Both cases run on one session: the first Login finds no connection yet, the second uses the
  // one the first refusal left open.
  for (const auto& [zone, text] : cases) {
    std::string failure;
    // "Nowhere" is sent with a valid name and "LudoGame" with an empty one, so each login gives
    // the server one thing to refuse.
    SFS::Login(std::string(zone) == "Nowhere" ? "ann" : "", "", zone, [] { ADD_FAILURE(); },
               [&](const std::string& e) { failure = e; });
    // The refusal comes from the server, so frames have to be stepped until it arrives, unlike the
    // guards that answer within the call.
    ASSERT_TRUE(StepUntil([&] { return !failure.empty(); })) << zone;
    EXPECT_EQ(failure, text);
    EXPECT_TRUE(SFS::connected());  // a refused login leaves the session connected
    EXPECT_FALSE(SFS::userLoggedIn);
  }
  EXPECT_TRUE(log.Has("log In Failed\n\nType: loginError\nParams: \nerrorMessage zone Nowhere does not exist"));
}

TEST_F(SFSSessionTest, SwitchZoneLogsOutThenLogsInUnderTheSameName) {
  LoginAs("ann", "LudoGame");
  LogCapture log;
  bool switched = false;
  SFS::SwitchZone("BasicExamples", [&] { switched = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  // Checked before any step runs: the name has to be kept aside at once, because a logout empties
  // lastUserName and the second half of the switch still needs it.
  EXPECT_EQ(SFS::rememberUsername, "ann");
  ASSERT_TRUE(StepUntil([&] { return switched; }));
  const int out = log.IndexOf("logged Out");
  const int in = log.IndexOf("logged In", out);
  // A missing logout line gives a negative index, and "in > out" could then still hold, so the
  // logout is checked on its own first.
  EXPECT_GE(out, 0);
  EXPECT_GT(in, out);
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
  EXPECT_EQ(SFS::lastZoneName, "BasicExamples");
  EXPECT_EQ(SFS::loggedInUsername(), "ann");

  // Switching to the zone already in use succeeds within the call, with no logout to wait for.
  bool same = false;
  SFS::SwitchZone("BasicExamples", [&] { same = true; });
  EXPECT_TRUE(same);
}

TEST_F(SFSSessionTest, ReconnectNeedsAZoneSwitchAndThenRejoinsTheLastRoom) {
  LoginAs("ann", "LudoGame");
  std::string failure;
  // This is refused at once although ann is logged in. The same call succeeds further down, after
  // a zone switch and a disconnect.
  SFS::Reconnect(nullptr, [&](const std::string& e) { failure = e; });
  EXPECT_EQ(failure, "NoUserLoggedIn");

  bool switched = false;
  SFS::SwitchZone("BasicExamples", [&] { switched = true; });
  ASSERT_TRUE(StepUntil([&] { return switched; }));
  // The room is joined after the switch, so the room Reconnect has to return to lies in
  // BasicExamples, the zone it logs in to.
  Join("The Lobby");
  EXPECT_EQ(SFS::lastRoomName, "The Lobby");
  bool disconnected = false;
  SFS::Disconnect([&] { disconnected = true; });
  ASSERT_TRUE(StepUntil([&] { return disconnected; }));

  bool back = false;
  SFS::Reconnect([&] { back = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(StepUntil([&] { return back; }));
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
  // An ASSERT, because the next line dereferences the room and would crash without one.
  ASSERT_TRUE(SFS::currentRoom());
  EXPECT_EQ(SFS::currentRoom()->name, "The Lobby");
}

TEST_F(SFSSessionTest, LogoutThenDisconnectReportTheLossAsked) {
  LoginAs("ann", "LudoGame");
  std::vector<std::string> losses;
  // The handler holds a reference to the local vector while the event is static, so it is removed
  // by its token before the test returns.
  const EventToken token = SFS::ConnectionToServerLost.Add([&](const std::string& r) { losses.push_back(r); });
  bool logged_out = false;
  SFS::Logout([&] { logged_out = true; });
  ASSERT_TRUE(StepUntil([&] { return logged_out; }));
  EXPECT_FALSE(SFS::userLoggedIn);
  EXPECT_EQ(SFS::lastUserName, "");

  bool disconnected = false;
  SFS::Disconnect([&] { disconnected = true; });
  EXPECT_FALSE(SFS::connected());  // at once, before the network confirms
  // The state changes within the call, but the callback waits for a later step.
  EXPECT_FALSE(disconnected);
  ASSERT_TRUE(StepUntil([&] { return disconnected; }));
  // Comparing the whole vector also shows that the logout reported no loss and that the disconnect
  // reported just one.
  EXPECT_EQ(losses, std::vector<std::string>{"manual"});
  SFS::ConnectionToServerLost.Remove(token);
}

TEST_F(SFSSessionTest, AFailedConnectionReportsTheClientsTextAndTheNextConnectUsesAFreshClient) {
  const int port = server.port();
  // The server is gone before the first connection is tried, so this Login fails while connecting
  // and never gets as far as a zone or user check.
  server.Kill();
  std::string failure;
  SFS::Login("ann", "", "LudoGame", [] { ADD_FAILURE(); }, [&](const std::string& e) { failure = e; });
  ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }));
  EXPECT_FALSE(SFS::connected());
  // Read after the failure, so the replacement client is already counted: the failed one and its
  // successor make the 2 expected at the end.
  const int made = clients_made;

  // A new server on another port; the next Connect is sent on a new client and reports its result.
  GameServerProcess second(kE2eServerSettings);
  ASSERT_GT(second.port(), 0);
  EXPECT_NE(second.port(), port);
  // The port has to be set before Connect, or the new client would try the dead server again.
  SFS::configuration().serverPort = second.port();
  bool connected = false;
  SFS::Connect([&] { connected = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(StepUntil([&] { return connected; }));
  EXPECT_EQ(clients_made, made);  // made when the failure reset the session, used now
  EXPECT_GE(made, 2);
}

TEST_F(SFSSessionTest, OnlyTheLastOfTwoEarlyConnectsIsCalledBack) {
  int first = 0, second = 0;
  SFS::Connect([&] { ++first; });
  // No step runs between the two calls, so the first is still waiting when the second takes over
  // its callback.
  SFS::Connect([&] { ++second; });
  ASSERT_TRUE(StepUntil([&] { return second > 0; }));
  // Ten further steps give a late call of the first callback, or a repeated one of the second, the
  // chance to show up in the counters.
  rt.Step(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(SFSSessionTest, AKilledServerIsReportedAndTheNextConnectWorksOnAFreshClient) {
  LoginAs("ann", "LudoGame");
  std::vector<std::string> losses;
  const EventToken token = SFS::ConnectionToServerLost.Add([&](const std::string& r) { losses.push_back(r); });
  // Taken before the kill, so the client that replaces the lost one shows up as made + 1.
  const int made = clients_made;
  server.Kill();
  ASSERT_TRUE(StepUntil([&] { return !losses.empty(); }));
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::userLoggedIn);
  // "manual" is the reason given for a Disconnect the player asked for; a lost server must be told
  // apart from it.
  EXPECT_NE(losses[0], "manual");

  GameServerProcess second(kE2eServerSettings);
  ASSERT_GT(second.port(), 0);
  SFS::configuration().serverPort = second.port();
  bool in = false;
  // Login is called without a Connect: the session is no longer connected, so it has to connect to
  // the second server by itself.
  SFS::Login("ann", "", "LudoGame", [&] { in = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(StepUntil([&] { return in; }));
  EXPECT_EQ(clients_made, made + 1);
  EXPECT_EQ(SFS::currentZone(), "LudoGame");
  SFS::ConnectionToServerLost.Remove(token);
}

TEST_F(SFSSessionTest, AHostMadeWhileTheOldOneIsBeingDestroyedKeepsDelivering) {
  LoginAs("ann", "LudoGame");
  // No step runs between this and the next call, so CallExtension meets a host that is already
  // marked for destruction and must not rely on it.
  GameObject::Destroy(GameObject::Find("SFS"));
  bool answered = false;
  SFS::CallExtension("echo", DataObject{}, std::nullopt,
                     [&](const DataObject&, const SFS::Room&) { answered = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  EXPECT_NE(GameObject::Find("SFS"), nullptr);
}

TEST_F(SFSSessionTest, WithoutAHostNothingIsDeliveredUntilTheNextOperationMakesOne) {
  LoginAs("ann", "LudoGame");
  // The request goes out while the host still exists and has no callbacks, so its answer can be
  // seen only through the event below.
  SFS::CallExtension("late", DataObject{}, std::nullopt, nullptr, nullptr);
  GameObject::Destroy(GameObject::Find("SFS"));
  int responses = 0;
  const EventToken token = SFS::ExtensionResponseReceived.Add(
      [&](const std::string&, const DataObject&, const SFS::Room&) { ++responses; });
  // 200 steps with a pause of 1 ms each give the real server at least 200 ms to answer, so a count
  // of 0 means the answer was held back and not merely slow.
  for (int i = 0; i < 200; ++i) {
    rt.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(responses, 0);
  EXPECT_EQ(SFS::pendingExtensionRequests.size(), 1u);  // its time-out ended with the host
  // Makes a host again without sending anything, so the one response that follows must be the
  // answer to the earlier request.
  SFS::VerifyInstance();
  ASSERT_TRUE(StepUntil([&] { return responses == 1; }));
  EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
  SFS::ExtensionResponseReceived.Remove(token);
}

}  // namespace
}  // namespace ludo::testing
