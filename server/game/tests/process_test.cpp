// The ludo-game-server program: its settings, and the end of it as its clients see it.
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "server/game/tests/server_process.h"
#include "server/game/tests/test_client.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

const char* kSettings =
    "zones = LudoGame, BasicExamples\n"
    "zone.LudoGame.extension = test\n"
    "zone.BasicExamples.rooms = The Lobby\n"
    "log_level = warn\n";

TEST(GameServerProgram, SigtermClosesClientsWithAReasonAndExitsCleanly) {
  ServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  ann.Join("The Lobby");
  server.Signal(SIGTERM);
  auto lost = ann.Next(K::kConnectionLost);
  EXPECT_EQ(lost.reason, "server shutting down");
  EXPECT_FALSE(ann.client.IsConnected());
  EXPECT_EQ(ann.client.CurrentZone(), "");
  EXPECT_TRUE(ann.client.JoinedRooms().empty());
  EXPECT_EQ(server.Wait(), 0);
}

TEST(GameServerProgram, AKilledServerIsALostConnection) {
  ServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  server.Signal(SIGKILL);
  EXPECT_EQ(ann.Next(K::kConnectionLost).reason, "unknown");
  EXPECT_FALSE(ann.client.IsConnected());
  // Nothing listens any more: a new connection fails with the system's text.
  ann.client.Connect("127.0.0.1", server.port());
  auto result = ann.Next(K::kConnection);
  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.error_message.empty());
}

TEST(GameServerProgram, DisconnectIsReportedAsManual) {
  ServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  ann.client.Disconnect();
  EXPECT_EQ(ann.Next(K::kConnectionLost).reason, "manual");
  ann.ConnectTo(server.port());  // the same client connects again
}

TEST(GameServerProgram, RefusesBadSettings) {
  for (const char* settings : {"zone.LudoGame.extension = nosuch\n", "max_keys = many\n", "zones = ,\n"}) {
    char dir_template[] = "/tmp/ludo-game-bad.XXXXXX";
    std::string dir = mkdtemp(dir_template);
    std::ofstream(dir + "/game.conf") << settings;
    std::string cmd = BinDir() + "/ludo-game-server --listen 127.0.0.1:0 --config " + dir + "/game.conf 2>/dev/null";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << settings;
    std::system(("rm -rf " + dir).c_str());
  }
}

}  // namespace
}  // namespace ludo::game::testing
