// An in-process game server on a free loopback port, run on its own thread for one test.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "server/game/game_server.h"
#include "server/game/test_extension.h"

namespace ludo::game::testing {

// The demo layout: "LudoGame" and "BasicExamples" with the test extension, "The Lobby" and
// "Table" rooms in BasicExamples.
inline GameConfig TestConfig() {
  GameConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.zones = {
      ZoneConfig{"LudoGame", "test", {}, 20, 20},
      ZoneConfig{"BasicExamples", "test", {"The Lobby", "Table"}, 2, 1},
  };
  config.shutdown_grace_ms = 500;
  return config;
}

class TestServer {
 public:
  explicit TestServer(GameConfig config = TestConfig()) {
    std::string error;
    ExtensionRegistry registry{{"test", MakeTestExtension}};
    server_ = GameServer::Create(config, registry, &error);
    if (!server_) {
      ADD_FAILURE() << error;
      return;
    }
    port_ = server_->port();
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~TestServer() {
    if (!server_) return;
    server_->Stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::unique_ptr<GameServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace ludo::game::testing
