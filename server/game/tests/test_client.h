// A realtime client for tests: records every event it is given and waits for the one a test needs.
//
// Waiting polls every live test client on the test's thread, as each device's frame loop would (a
// client only makes progress while it is polled); a generous deadline turns a missing event into a
// test failure instead of a hang. No test asserts how long anything takes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ws/ws_realtime_client.h"

namespace ludo::game::testing {

class TestClient {
 public:
  TestClient() {
    All().push_back(this);
    for (int k = 0; k < kRealtimeEventKindCount; ++k) {
      client.AddEventHandler(static_cast<RealtimeEventKind>(k),
                             [this](const RealtimeEvent& e) { events.push_back(e); });
    }
  }

  ~TestClient() { std::erase(All(), this); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  static void PollAll() {
    std::vector<TestClient*> all = All();
    for (TestClient* c : all) c->client.Poll();
  }

  // Polls until an event of `kind` not yet taken arrives (and `match` accepts it); returns it, and
  // marks it and everything before it as taken. Fails the test when none comes within the deadline.
  RealtimeEvent Next(RealtimeEventKind kind, std::function<bool(const RealtimeEvent&)> match = {}) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (true) {
      for (std::size_t i = taken; i < events.size(); ++i) {
        if (events[i].kind == kind && (!match || match(events[i]))) {
          taken = i + 1;
          return events[i];
        }
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no " << RealtimeEventKindName(kind) << " event arrived";
        return RealtimeEvent{};
      }
      PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void ConnectTo(int port) {
    client.Connect("127.0.0.1", port);
    auto e = Next(RealtimeEventKind::kConnection);
    ASSERT_TRUE(e.success) << e.error_message;
  }

  // Connects and logs in; the login must succeed.
  void LoginTo(int port, const std::string& name, const std::string& zone = "LudoGame") {
    ConnectTo(port);
    ASSERT_TRUE(client.Login(name, "", zone));
    auto e = Next(RealtimeEventKind::kLogin);
    ASSERT_EQ(e.zone, zone);
  }

  // Joins a room and returns its id.
  int Join(const std::string& room, bool as_spectator = false, int leave = -1) {
    EXPECT_TRUE(client.JoinRoom(room, "", leave, as_spectator));
    auto e = Next(RealtimeEventKind::kRoomJoin);
    return e.room ? e.room->id : -1;
  }

  static std::vector<TestClient*>& All() {
    static std::vector<TestClient*> all;
    return all;
  }

  ws::WsRealtimeClient client;
  std::vector<RealtimeEvent> events;
  std::size_t taken = 0;
};

}  // namespace ludo::game::testing
