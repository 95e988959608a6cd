// An in-process game server on a free loopback port, run on its own thread for one test.
#pragma once

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "server/game/game_server.h"
#include "server/game/test_extension.h"

namespace ludo::game::testing {

// The demo layout: "LudoGame" and "BasicExamples" with the test extension, "The Lobby" and
// "Table" rooms in BasicExamples. LUDO_GAME_NETWORK_THREADS (as the program reads it) sets the
// number of network threads, so the same tests run the server both ways.
inline GameConfig TestConfig() {
  GameConfig config;
  if (const char* threads = std::getenv("LUDO_GAME_NETWORK_THREADS")) config.network_threads = std::atoi(threads);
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
  explicit TestServer(GameConfig config = TestConfig()) : TestServer(std::move(config), {}, false) {}

  // `registry` adds to the test extension; with `manual_clock` the extensions' timers run only as
  // `Advance` steps them.
  TestServer(GameConfig config, ExtensionRegistry registry, bool manual_clock) {
    std::string error;
    registry.emplace("test", MakeTestExtension);
    std::unique_ptr<TimerService> timers;
    if (manual_clock) {
      auto manual = std::make_unique<ManualTimerService>();
      clock_ = manual.get();
      timers = std::move(manual);
    }
    server_ = GameServer::Create(config, registry, &error, std::move(timers));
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
  bool started() const { return server_ != nullptr; }

  // Steps the manual clock on the server thread and waits until that step has run.
  void Advance(std::chrono::milliseconds by) {
    ASSERT_TRUE(clock_) << "the server runs on real time";
    std::promise<void> done;
    server_->Post([&] {
      clock_->Advance(by);
      done.set_value();
    });
    done.get_future().wait();
  }

 private:
  ManualTimerService* clock_ = nullptr;
  std::unique_ptr<GameServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace ludo::game::testing
