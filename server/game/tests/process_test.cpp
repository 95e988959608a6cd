// The ludo-game-server program: its settings, and the end of it as its clients see it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "tests/support/child_process.h"
#include "tests/support/game_server_process.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;
using ludo::testing::GameServerProcess;

// Only The Lobby is named for BasicExamples here, so joins must use that room. The closing newline
// matters: the descriptor test appends more settings lines to this text, and they would otherwise
// run into the last one.
const char* kSettings =
    "zones = LudoGame, BasicExamples\n"
    "zone.LudoGame.extension = test\n"
    "zone.BasicExamples.rooms = The Lobby\n"
    "log_level = warn\n";

TEST(GameServerProgram, SigtermClosesClientsWithAReasonAndExitsCleanly) {
  GameServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  ann.Join("The Lobby");
  // Sent only once ann is logged in and in a room, so the shutdown has zone and room state to
  // clear on the client.
  server.Signal(SIGTERM);
  // A client makes progress only while polled, so the state checks below have to come after this
  // wait.
  auto lost = ann.Next(K::kConnectionLost);
  EXPECT_EQ(lost.reason, "server shutting down");
  EXPECT_FALSE(ann.client.IsConnected());
  EXPECT_EQ(ann.client.CurrentZone(), "");
  EXPECT_TRUE(ann.client.JoinedRooms().empty());
  EXPECT_EQ(server.Wait(), 0);
}

TEST(GameServerProgram, AKilledServerIsALostConnection) {
  GameServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  // SIGKILL cannot be caught, so the server gets no chance to send a closing reason, and the
  // client has to fall back on "unknown".
  server.Signal(SIGKILL);
  EXPECT_EQ(ann.Next(K::kConnectionLost).reason, "unknown");
  EXPECT_FALSE(ann.client.IsConnected());
  // Nothing listens any more: a new connection fails with the system's text.
  ann.client.Connect("127.0.0.1", server.port());
  // LoginTo already took the first, successful connection event, so this can only return the
  // outcome of the second attempt.
  auto result = ann.Next(K::kConnection);
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.error_message.empty());
}

TEST(GameServerProgram, DisconnectIsReportedAsManual) {
  GameServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  ann.client.Disconnect();
  EXPECT_EQ(ann.Next(K::kConnectionLost).reason, "manual");
  ann.ConnectTo(server.port());  // the same client connects again
}

// Counts overlapping matches too, because each search restarts one character after the last hit:
// "aa" occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Polls `done` for up to 15 s.
bool Eventually(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15); std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last check, since the condition may have come true during the final sleep that ran past
  // the deadline.
  return done();
}

// Plain TCP connections that never say anything: each holds one of the server's descriptors.
std::vector<int> OpenIdleConnections(int port, int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure the loop stops and the caller gets a shorter list, so callers compare its size
    // with the count asked for. The caller also owns the descriptors and must close them. A
    // connect can succeed before the server accepts it, because the kernel queues finished
    // connections.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (fd >= 0) ::close(fd);
      break;
    }
    fds.push_back(fd);
  }
  return fds;
}

TEST(GameServerProgram, OutOfDescriptorsItBacksOffKeepsServingAndAcceptsAgain) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own checks need descriptors and report false faults when none are left.
  GTEST_SKIP() << "not under the sanitizers: they need free descriptors themselves";
#endif
  // A low hard limit, and a soft one lower still that the server raises at start.
  GameServerProcess server(std::string(kSettings) + "log_level = info\nhandshake_timeout_ms = 600000\n",
                           {.launcher = {"/bin/sh", "-c", "ulimit -Sn 32 && ulimit -Hn 64 && exec \"$0\" \"$@\""},
                            .keep_log = true});
  ASSERT_GT(server.port(), 0);
  // The shell sets both limits and then execs the server, which inherits them: the soft limit goes
  // from 32 up to the hard limit of 64.
  EXPECT_NE(server.Log().find("open-file limit 64 (was 32)"), std::string::npos) << server.Log();
  TestClient ann;
  // ann logs in before the flood, so her connection already has its descriptor when they run out.
  ann.LoginTo(server.port(), "ann", "BasicExamples");

  // 120 connections cannot fit under a limit of 64. The handshake time-out of 600000 ms is ten
  // minutes, so it does not free the silent ones while the test runs.
  std::vector<int> idle = OpenIdleConnections(server.port(), 120);
  ASSERT_EQ(idle.size(), 120u);
  ASSERT_TRUE(Eventually([&] { return server.Log().find("accept failed") != std::string::npos; })) << server.Log();
  // Out of descriptors, the established connection is still served.
  ann.Join("The Lobby");
  EXPECT_EQ(ann.client.JoinedRooms().size(), 1u);

  for (int fd : idle) ::close(fd);
  TestClient bob;
  // This needs a new accept, so it succeeds only if the server resumed accepting after the
  // descriptors were freed.
  bob.LoginTo(server.port(), "bob", "BasicExamples");
  EXPECT_TRUE(server.Running());
  const std::string log = server.Log();
  // Exactly one line of each kind: a long shortage must not write a line for every failed attempt.
  EXPECT_EQ(Occurrences(log, "accept failed"), 1u) << log.substr(0, 2000);
  EXPECT_EQ(Occurrences(log, "accepting connections again"), 1u) << log.substr(0, 2000);
}

TEST(GameServerProgram, RefusesBadSettings) {
  for (const char* settings : {"zone.LudoGame.extension = nosuch\n", "max_keys = many\n", "zones = ,\n"}) {
    const std::string dir = ludo::testing::MakeTempFolder("ludo-game-bad");
    ASSERT_FALSE(dir.empty());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(dir + "/game.conf") << settings;
    auto run = ludo::testing::RunProgram(
        {ludo::testing::BinDir() + "/ludo-game-server", "--listen", "127.0.0.1:0", "--config", dir + "/game.conf"});
    // Both parts are needed: a nonzero code counts as a refusal only if the program ended by
    // exiting.
    EXPECT_TRUE(run.exited && run.exit_code != 0) << settings;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace ludo::game::testing
