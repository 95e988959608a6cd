// SFSE2ETest: one real game server per test and the engine on its manual clock. The session facade
// uses the real WebSocket client (counted, so a test can see that a fresh one was made). Frames are
// stepped until a condition holds, bounded by a frame count and a wall-clock limit, with a short
// sleep between frames while the server works in real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "client/realtime/sfs.h"
#include "client/realtime/sfs_default_client.h"
#include "engine/testing/test_runtime.h"
#include "platform/realtime_client.h"
#include "tests/support/game_server_process.h"

namespace ludo::testing {

// The game server's settings for these tests: the zones "LudoGame" (room "Table1") and
// "BasicExamples" (rooms "The Lobby" and "Table2"), both with the test extension.
inline constexpr char kE2eServerSettings[] =
    "zones = LudoGame, BasicExamples\n"
    "zone.LudoGame.extension = test\n"
    "zone.LudoGame.rooms = Table1\n"
    "zone.BasicExamples.extension = test\n"
    "zone.BasicExamples.rooms = The Lobby, Table2\n"
    "log_level = warn\n";

class SFSE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.port(), 0) << "ludo-game-server did not start";
    SFS::ResetState();
    SFS::SetClientFactory([this] {
      ++clients_made;
      return NewDefaultRealtimeClient();
    });
    saved_config = SFS::configuration();
    SFS::configuration() = SFSConfig("Config 7", "127.0.0.1", server.port(), "");
  }
  void TearDown() override {
    SFS::ResetState();
    SFS::SetClientFactory(nullptr);
    SFS::configuration() = saved_config;
  }

  // Steps frames until `done` holds; false when 20000 frames or 20 s of wall time pass first.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < 20000; ++frame) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) break;
      rt.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }

  // Connects and logs `name` into `zone`, asserting success.
  void LoginAs(const std::string& name, const std::string& zone) {
    bool in = false;
    std::string failure;
    SFS::Login(name, "", zone, [&] { in = true; }, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(StepUntil([&] { return in || !failure.empty(); }));
    ASSERT_TRUE(in) << failure;
  }

  // Joins `room` and returns it.
  RealtimeRoom Join(const std::string& room) {
    std::optional<RealtimeRoom> joined;
    std::string failure;
    SFS::JoinRoom(room, [&](const RealtimeRoom& r) { joined = r; },
                  [&](const std::string& e) { failure = e; });
    EXPECT_TRUE(StepUntil([&] { return joined || !failure.empty(); }));
    EXPECT_TRUE(joined) << failure;
    return joined.value_or(RealtimeRoom{});
  }

  GameServerProcess server{kE2eServerSettings};
  TestRuntime rt;
  SFSConfig saved_config;
  int clients_made = 0;
};

// Another member on the same server: a plain realtime client that the engine polls once a frame.
class OtherMember {
 public:
  explicit OtherMember(TestRuntime& rt) : rt_(rt), client_(NewDefaultRealtimeClient()) {
    token_ = rt.runtime().AddService([this] { client_->Poll(); });
  }
  ~OtherMember() { rt_.runtime().RemoveService(token_); }

  RealtimeClient& client() { return *client_; }

 private:
  TestRuntime& rt_;
  std::unique_ptr<RealtimeClient> client_;
  EventToken token_ = 0;
};

}  // namespace ludo::testing
