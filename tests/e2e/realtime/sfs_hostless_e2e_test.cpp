// The session between hosts: a connection kept while no session host exists (the bot table keeps
// one), a Disconnect followed at once by the host's removal, and a Connect right after that exit;
// and a connection that goes silent under the session.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/realtime/sfs.h"
#include "client/realtime/sfs_default_client.h"
#include "engine/game_object.h"
#include "platform/ws/ws_realtime_client.h"
#include "tests/e2e/realtime/sfs_e2e_fixture.h"
#include "tests/support/tcp_proxy.h"

namespace ludo::testing {
namespace {

using SFSHostlessTest = SFSE2ETest;

void RemoveHost() {
  if (GameObject* host = GameObject::Find("SFS")) GameObject::Destroy(host);
}

// The result popup's way out: leave the room, log out, disconnect and remove the host, all in the
// callback of the step before; then, with no frame in between, a new match connects again.
TEST_F(SFSHostlessTest, AConnectRightAfterLeavingLoggingOutAndDisconnectingReachesTheServer) {
  LoginAs("ann", "LudoGame");
  Join("Table1");
  bool left_all = false;
  SFS::LeaveRoom(SFS::currentRoom(), [&] {
    SFS::Logout([&] {
      SFS::Disconnect();
      RemoveHost();
      left_all = true;
    });
  });
  ASSERT_TRUE(StepUntil([&] { return left_all; }));
  EXPECT_FALSE(SFS::connected());

  bool in = false;
  std::string failure;
  SFS::Login("ann", "", "LudoGame", [&] { in = true; }, [&](const std::string& e) { failure = e; });
  ASSERT_TRUE(StepUntil([&] { return in || !failure.empty(); }));
  EXPECT_TRUE(in) << failure;
  EXPECT_EQ(SFS::currentZone(), "LudoGame");
  EXPECT_NE(GameObject::Find("SFS"), nullptr);
}

// Frames pass for `seconds` of wall time (the server's clock), with no host to poll the client.
void StepWallClock(TestRuntime& rt, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    rt.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST_F(SFSHostlessTest, AConnectionWithoutAHostOutlivesTheServersIdleTimeOutAndSwitchesZoneAfterwards) {
  GameServerProcess quick(std::string(kE2eServerSettings) + "idle_timeout_ms = 800\n");
  ASSERT_GT(quick.port(), 0);
  SFS::configuration().serverPort = quick.port();
  LoginAs("ann", "LudoGame");
  RemoveHost();
  StepWallClock(rt, 2.5);  // three idle time-outs: only answered pings keep it
  EXPECT_TRUE(SFS::connected());

  bool switched = false;
  std::string failure;
  SFS::SwitchZone("BasicExamples", [&] { switched = true; }, [&](const std::string& e) { failure = e; });
  ASSERT_TRUE(StepUntil([&] { return switched || !failure.empty(); }));
  EXPECT_TRUE(switched) << failure;
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
  EXPECT_TRUE(SFS::connected());
}

TEST_F(SFSHostlessTest, AConnectionThatEndsWithoutAHostIsNoticedSoTheNextLoginConnectsAgain) {
  LoginAs("ann", "LudoGame");
  RemoveHost();
  rt.Step(2);
  std::vector<std::string> losses;
  const EventToken token = SFS::ConnectionToServerLost.Add([&](const std::string& r) { losses.push_back(r); });
  server.Kill();
  ASSERT_TRUE(StepUntil([&] { return !SFS::connected(); }));
  EXPECT_FALSE(SFS::userLoggedIn);
  EXPECT_EQ(losses.size(), 1u);
  EXPECT_EQ(GameObject::Find("SFS"), nullptr);  // noticed without a host

  GameServerProcess second(kE2eServerSettings);
  ASSERT_GT(second.port(), 0);
  SFS::configuration().serverPort = second.port();
  bool in = false;
  SFS::Login("ann", "", "LudoGame", [&] { in = true; }, [](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(StepUntil([&] { return in; }));
  SFS::ConnectionToServerLost.Remove(token);
}

TEST_F(SFSHostlessTest, ADisconnectFollowedByTheHostsRemovalEndsTheSessionOnTheServerAtOnce) {
  LoginAs("ann", "LudoGame");
  const RealtimeRoom room = Join("Table1");

  // Bob shares the room; he is polled by hand.
  std::unique_ptr<RealtimeClient> bob = NewDefaultRealtimeClient();
  bool bob_in = false, bob_joined = false, ann_left = false;
  bob->AddEventHandler(RealtimeEventKind::kConnection, [&](const RealtimeEvent& e) {
    if (e.success) bob->Login("bob", "", "LudoGame");
  });
  bob->AddEventHandler(RealtimeEventKind::kLogin, [&](const RealtimeEvent&) {
    bob_in = true;
    bob->JoinRoom("Table1", "", -1, true);
  });
  bob->AddEventHandler(RealtimeEventKind::kRoomJoin, [&](const RealtimeEvent&) { bob_joined = true; });
  bob->AddEventHandler(RealtimeEventKind::kUserExitRoom, [&](const RealtimeEvent& e) {
    if (e.user && e.user->name == "ann") ann_left = true;
  });
  bob->Connect("127.0.0.1", server.port());
  const auto poll_bob_until = [&](const bool& flag, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!flag && std::chrono::steady_clock::now() < end) {
      bob->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return flag;
  };
  ASSERT_TRUE(poll_bob_until(bob_joined, 10));
  EXPECT_TRUE(bob_in);
  rt.Step(3);  // ann hears bob enter

  SFS::Disconnect();
  RemoveHost();
  // The app's frames go on without a host; the close completes and the server lets ann go at once,
  // not at its 60 s idle time-out.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ann_left && std::chrono::steady_clock::now() < end) {
    rt.Step();
    bob->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(ann_left);
  EXPECT_EQ(room.name, "Table1");
}

}  // namespace
}  // namespace ludo::testing

namespace ludo::testing {
namespace {

// A connection that goes silent (a network that drops everything without a reset) is noticed by the
// WebSocket keep-alive: a ping after half the idle time, and the connection given up when nothing at
// all has come back by the whole of it; the session reports the loss.
TEST_F(SFSE2ETest, AConnectionThatGoesSilentIsNoticedByTheKeepAliveAndReportedAsLost) {
  TcpProxy proxy(server.port());
  ASSERT_GT(proxy.port(), 0);
  ws::LinkOptions quick;
  quick.idle_timeout = std::chrono::milliseconds(600);
  SFS::SetClientFactory([quick] { return std::make_unique<ws::WsRealtimeClient>(quick); });
  SFS::configuration().serverPort = proxy.port();
  LoginAs("ann", "LudoGame");
  std::vector<std::string> losses;
  const EventToken token = SFS::ConnectionToServerLost.Add([&](const std::string& r) { losses.push_back(r); });

  // Answered pings keep a quiet connection: well past its idle time it is still up.
  const auto steady = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < steady) {
    rt.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(SFS::connected());

  proxy.Freeze(true);
  const auto frozen_at = std::chrono::steady_clock::now();
  ASSERT_TRUE(StepUntil([&] { return !losses.empty(); }));
  const double noticed = std::chrono::duration<double>(std::chrono::steady_clock::now() - frozen_at).count();
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::userLoggedIn);
  EXPECT_LT(noticed, 5.0);  // within a few idle times, not the 20 s the step allows
  SFS::ConnectionToServerLost.Remove(token);
}

}  // namespace
}  // namespace ludo::testing
