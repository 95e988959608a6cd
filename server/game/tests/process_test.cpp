// The ludo-game-server program: its settings, and the end of it as its clients see it.
#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "tests/support/child_process.h"
#include "tests/support/game_server_process.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;
using ludo::testing::GameServerProcess;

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
  server.Signal(SIGTERM);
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
  GameServerProcess server(kSettings);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  ann.client.Disconnect();
  EXPECT_EQ(ann.Next(K::kConnectionLost).reason, "manual");
  ann.ConnectTo(server.port());  // the same client connects again
}

TEST(GameServerProgram, RefusesBadSettings) {
  for (const char* settings : {"zone.LudoGame.extension = nosuch\n", "max_keys = many\n", "zones = ,\n"}) {
    const std::string dir = ludo::testing::MakeTempFolder("ludo-game-bad");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/game.conf") << settings;
    auto run = ludo::testing::RunProgram(
        {ludo::testing::BinDir() + "/ludo-game-server", "--listen", "127.0.0.1:0", "--config", dir + "/game.conf"});
    EXPECT_TRUE(run.exited && run.exit_code != 0) << settings;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace ludo::game::testing
