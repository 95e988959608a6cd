// Extension requests through the test extension: answers, late answers, refusals, bursts, pushes
// to a room and rooms the extension deals.
#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

// Captures the name by value, so the predicate does not depend on the temporary string made from a
// literal.
auto Cmd(const std::string& name) {
  return [name](const RealtimeEvent& e) { return e.cmd == name; };
}

TEST(Extension, EchoAtZoneAndRoomLevel) {
  TestServer server;
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  DataObject params;
  params.PutInt("totalPlayer", 4);
  params.PutText("pool", "p1");
  params.PutTextArray("names", {"a", "b"});
  // A room id of -1 sends the request at zone level, which is why the answer below must carry no
  // room.
  ASSERT_TRUE(ann.client.SendExtensionRequest("echo", params, -1));
  auto zone_level = ann.Next(K::kExtensionResponse, Cmd("echo"));
  EXPECT_EQ(zone_level.params, params);
  EXPECT_FALSE(zone_level.room);

  int table = ann.Join("Table");
  ASSERT_TRUE(ann.client.SendExtensionRequest("echo", params, table));
  auto room_level = ann.Next(K::kExtensionResponse, Cmd("echo"));
  // Has to be fatal, because the next lines dereference the room.
  ASSERT_TRUE(room_level.room);
  EXPECT_EQ(room_level.room->id, table);
  EXPECT_EQ(room_level.room->name, "Table");
}

TEST(Extension, LateAnswerFailAndBurst) {
  TestServer server;
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  DataObject late;
  // The 200 ms leave time for the echo, sent second, to be answered first.
  late.PutInt("delayMs", 200);
  late.PutText("tag", "slow");
  ASSERT_TRUE(ann.client.SendExtensionRequest("late", late, -1));
  ASSERT_TRUE(ann.client.SendExtensionRequest("echo", {}, -1));
  // The echo overtakes the late answer.
  std::vector<std::string> order;
  // No predicate here: taking whichever answer comes next is what makes the arrival order visible.
  order.push_back(ann.Next(K::kExtensionResponse).cmd);
  order.push_back(ann.Next(K::kExtensionResponse).cmd);
  EXPECT_EQ(order, (std::vector<std::string>{"echo", "late"}));

  ASSERT_TRUE(ann.client.SendExtensionRequest("fail", {}, -1));
  auto fail = ann.Next(K::kExtensionResponse, Cmd("fail"));
  EXPECT_TRUE(fail.params.Contains("dbResult"));
  // The default is the opposite of the expected value, so a missing key could not pass as false.
  EXPECT_FALSE(fail.params.GetBool("dbResult", true));
  EXPECT_EQ(fail.params.GetText("message"), "refused on purpose");

  DataObject burst;
  burst.PutInt("count", 12);
  ASSERT_TRUE(ann.client.SendExtensionRequest("burst", burst, -1));
  for (int i = 0; i < 12; ++i) {
    // The answers are taken in arrival order, so this checks their sequence as well as their
    // number. A missing index reads as -1, which no i equals.
    EXPECT_EQ(ann.Next(K::kExtensionResponse, Cmd("burst")).params.GetInt("index", -1), i);
  }
}

TEST(Extension, PushToRoomAndDealtRooms) {
  TestServer server;
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann");
  bob.LoginTo(server.port(), "bob");
  DataObject spec;
  spec.PutText("name", "table-1");
  spec.PutInt("maxUsers", 2);
  ASSERT_TRUE(ann.client.SendExtensionRequest("makeRoom", spec, -1));
  auto made = ann.Next(K::kExtensionResponse, Cmd("makeRoom"));
  EXPECT_TRUE(made.params.GetBool("status"));
  EXPECT_EQ(made.params.GetText("gamename"), "table-1");
  // The same spec a second time must be refused, since the room name is already in use.
  ASSERT_TRUE(ann.client.SendExtensionRequest("makeRoom", spec, -1));
  auto again = ann.Next(K::kExtensionResponse, Cmd("makeRoom"));
  EXPECT_FALSE(again.params.GetBool("status", true));
  EXPECT_EQ(again.params.GetText("message"), "room table-1 exists already");

  // Ann and bob fill both seats that the spec allows.
  int room = ann.Join("table-1");
  bob.Join("table-1");
  DataObject turn;
  turn.PutText("username", "ann");
  turn.PutInt("turnTimer", 25);
  // Bob sends the request, yet the loop expects it at both clients: the push includes the sender.
  ASSERT_TRUE(bob.client.SendExtensionRequest("roomcast", turn, room));
  for (TestClient* c : {&ann, &bob}) {
    auto e = c->Next(K::kExtensionResponse, Cmd("roomcast"));
    EXPECT_EQ(e.params, turn);
    EXPECT_EQ(e.room->id, room);
  }

  // A dealt room goes when its last user leaves: joining it afterwards fails.
  ASSERT_TRUE(ann.client.LeaveRoom(room));
  ann.Next(K::kUserExitRoom);
  ASSERT_TRUE(bob.client.LeaveRoom(room));
  // Bob is also told of ann's exit, so the predicate waits for his own. Without it the test could
  // go on while bob is still in the room, and ann's join might find the room still there.
  bob.Next(K::kUserExitRoom, [](const RealtimeEvent& e) { return e.user->is_me; });
  ASSERT_TRUE(ann.client.JoinRoom("table-1", "", -1, false));
  EXPECT_EQ(ann.Next(K::kRoomJoinError).error_message, "room table-1 does not exist");
}

}  // namespace
}  // namespace ludo::game::testing
