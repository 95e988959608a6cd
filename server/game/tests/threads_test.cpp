// The server with several network threads: clients dealt to different threads still hear one
// another in the order things happened in the world.
#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

// Six members in one room over four network threads (so each thread serves one or two of them),
// each sending a numbered run of messages without waiting: every member hears every run whole and
// in order, and hears a member enter before any of its messages.
TEST(GameThreads, MembersOnDifferentThreadsHearEachOtherInOrder) {
  GameConfig config = TestConfig();
  config.network_threads = 4;
  config.zones = {ZoneConfig{"LudoGame", "test", {"Hall"}, 20, 0}};
  TestServer server(config);
  constexpr int kMembers = 6;
  constexpr int kMessages = 40;
  std::vector<std::unique_ptr<TestClient>> members;
  int room = -1;
  for (int i = 0; i < kMembers; ++i) {
    members.push_back(std::make_unique<TestClient>());
    members.back()->LoginTo(server.port(), "m" + std::to_string(i));
    room = members.back()->Join("Hall");
    ASSERT_GT(room, 0);
  }
  for (int n = 0; n < kMessages; ++n) {
    for (int i = 0; i < kMembers; ++i) {
      ASSERT_TRUE(members[i]->client.SendPublicMessage(std::to_string(n), {}, room));
    }
  }
  for (int i = 0; i < kMembers; ++i) {
    TestClient& me = *members[i];
    auto heard = [&] {
      return std::count_if(me.events.begin(), me.events.end(),
                           [](const RealtimeEvent& e) { return e.kind == K::kPublicMessage; });
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (heard() < kMembers * kMessages && std::chrono::steady_clock::now() < deadline) {
      TestClient::PollAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(heard(), kMembers * kMessages) << "m" << i;
    std::map<std::string, int> next;    // sender -> the number expected next
    std::map<std::string, bool> entered;
    for (int j = 0; j <= i; ++j) entered["m" + std::to_string(j)] = true;  // in the room before me
    for (const RealtimeEvent& e : me.events) {
      if (e.kind == K::kUserEnterRoom && e.user) entered[e.user->name] = true;
      if (e.kind != K::kPublicMessage || !e.sender) continue;
      const std::string& from = e.sender->name;
      EXPECT_TRUE(entered[from]) << "m" << i << " heard " << from << " before it entered";
      EXPECT_EQ(e.message, std::to_string(next[from])) << "m" << i << " from " << from;
      next[from] = std::stoi(e.message) + 1;
    }
    for (int j = 0; j < kMembers; ++j) {
      EXPECT_EQ(next["m" + std::to_string(j)], kMessages) << "m" << i << " from m" << j;
    }
  }
}

}  // namespace
}  // namespace ludo::game::testing
