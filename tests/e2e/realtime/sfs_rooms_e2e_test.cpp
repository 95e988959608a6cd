// Rooms, user variables, public messages and the chat panel against the real game server, with a
// second member on a plain realtime client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/realtime/mono_sfs_room.h"
#include "client/realtime/sfs.h"
#include "client/realtime/sfs_chat_box.h"
#include "client/realtime/tests/log_capture.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/e2e/realtime/sfs_e2e_fixture.h"

namespace ludo::testing {
namespace {

// The tests start with ann logged into BasicExamples, the zone with two rooms, and no room joined
// yet.
class SFSRoomsTest : public SFSE2ETest {
 protected:
  void SetUp() override {
    SFSE2ETest::SetUp();
    LoginAs("ann", "BasicExamples");
  }

  // Logs the other member into BasicExamples and into `room`.
  void OtherJoins(OtherMember& other, const std::string& room) {
    // The handlers form a chain: the connection triggers the login, and the login triggers the
    // room join. They are registered before Connect so that no step is missed. StepUntil drives
    // the chain, because each engine frame polls this client through the service that OtherMember
    // added.
    RealtimeClient& c = other.client();
    bool in_room = false;
    c.AddEventHandler(RealtimeEventKind::kConnection, [&c](const RealtimeEvent&) { c.Login("bob", "", "BasicExamples"); });
    c.AddEventHandler(RealtimeEventKind::kLogin, [&c, room](const RealtimeEvent&) { c.JoinRoom(room, "", -1, false); });
    c.AddEventHandler(RealtimeEventKind::kRoomJoin, [&](const RealtimeEvent&) { in_room = true; });
    c.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(StepUntil([&] { return in_room; }));
  }
};

TEST_F(SFSRoomsTest, RoomFailuresCarryTheirTexts) {
  RealtimeRoom not_joined;
  not_joined.id = 999;
  not_joined.name = "Elsewhere";
  std::string failure;
  const auto record = [&](const std::string& e) { failure = e; };
  // This refusal and the next are given inside the call, with no frame stepped: one for no room at
  // all, one for a room that was never joined.
  SFS::LeaveRoom(std::nullopt, nullptr, record);
  EXPECT_EQ(failure, "Null Request");
  SFS::LeaveRoom(not_joined, nullptr, record);
  EXPECT_EQ(failure, "Not Joined");
  // The wait below ends on any text, so a leftover "Not Joined" would end it before the server had
  // answered.
  failure.clear();
  SFS::JoinRoom("Nowhere", [](const RealtimeRoom&) { ADD_FAILURE(); }, record);
  ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }));
  EXPECT_EQ(failure, "room Nowhere does not exist");
}

TEST_F(SFSRoomsTest, JoinOnceThenAtOnceAndLeaveOnTheOwnExit) {
  std::vector<std::string> updates;
  const EventToken token = SFS::RoomPlayersUpdated.Add([&](const SFS::Room& r) { updates.push_back(r ? r->name : "-"); });
  const RealtimeRoom lobby = Join("The Lobby");
  EXPECT_EQ(lobby.name, "The Lobby");
  EXPECT_EQ(SFS::lastRoomName, "The Lobby");
  ASSERT_TRUE(SFS::currentRoom());
  EXPECT_EQ(SFS::currentRoom()->id, lobby.id);

  int again = 0;
  // The comparison adds 1 only when the callback receives the room already joined, so the count
  // checks both the call and its argument.
  SFS::JoinRoom("The Lobby", [&](const RealtimeRoom& r) { again += r.id == lobby.id; });
  EXPECT_EQ(again, 1);  // at once, nothing sent

  bool left = false;
  SFS::LeaveRoom(lobby, [&] { left = true; });
  // The callback must not run inside LeaveRoom; it comes in a later frame, once the exit is known.
  EXPECT_FALSE(left);
  ASSERT_TRUE(StepUntil([&] { return left; }));
  // The event fires just once across the join, the repeated join and the leave.
  EXPECT_EQ(updates, std::vector<std::string>{"The Lobby"});
  EXPECT_FALSE(SFS::currentRoom());
  SFS::RoomPlayersUpdated.Remove(token);
}

TEST_F(SFSRoomsTest, AnAlreadyJoinedRefusalForARoomWeAreInCountsAsSuccess) {
  LogCapture log;
  int first = 0, second = 0;
  // Both requests leave before either answer: the second is refused as "room Table2 already joined".
  SFS::JoinRoom("Table2", [&](const RealtimeRoom&) { ++first; });
  SFS::JoinRoom("Table2", [&](const RealtimeRoom&) { ++second; });
  ASSERT_TRUE(StepUntil([&] { return log.Has("Already joined the room."); }));
  // Of two overlapping joins for one room, only the later call's callback runs, and it runs once
  // although two answers come back.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(log.Has("Failed to Join the room"));
}

TEST_F(SFSRoomsTest, MonoRoomJoinsAndLeavesTheRoomItJoined) {
  auto* control = GameObject::Create("RoomControl")->AddComponent<MonoSFSRoom>();
  control->roomName = "The Lobby";
  control->JoinRoom();
  // The control fills room when its join is answered, so LeaveRoom is called only when there is a
  // room to leave. The last wait looks at the session's own list, not at the control.
  ASSERT_TRUE(StepUntil([&] { return control->room.has_value(); }));
  control->LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return SFS::joinedRooms().empty(); }));
}

TEST_F(SFSRoomsTest, AJoinStartedFromAJoinCallbackIsCalledBackToo) {
  std::optional<RealtimeRoom> second;
  SFS::JoinRoom("The Lobby", [&](const RealtimeRoom&) {
    // This call registers its callback while the outer one is still running. If the session
    // cleared its stored callback after the outer one returned, this one would be lost and second
    // would stay empty.
    SFS::JoinRoom("Table2", [&](const RealtimeRoom& r) { second = r; });
  });
  ASSERT_TRUE(StepUntil([&] { return second.has_value(); }));
  EXPECT_EQ(second->name, "Table2");
}

TEST_F(SFSRoomsTest, AControlDestroyedBeforeItsAnswerIsLeftAlone) {
  GameObject* object = GameObject::Create("RoomControl");
  auto* control = object->AddComponent<MonoSFSRoom>();
  control->roomName = "The Lobby";
  control->JoinRoom();
  // No frame has run since the request, so the answer can only arrive after this call.
  GameObject::Destroy(object);
  // The session enters the room even though the control is gone, which shows that the answer
  // arrived. The extra frame leaves time for anything still queued to run.
  ASSERT_TRUE(StepUntil([&] { return !SFS::joinedRooms().empty(); }));
  rt.Step();
  EXPECT_EQ(GameObject::Find("RoomControl"), nullptr);
}

TEST_F(SFSRoomsTest, SpectatorToPlayerSucceedsOnceThenFails) {
  Join("The Lobby");  // joins as a spectator
  int successes = 0, failures = 0;
  SFS::SwitchSpectatorToPlayer([&] { ++successes; }, [&] { ++failures; });
  ASSERT_TRUE(StepUntil([&] { return successes + failures > 0; }));
  EXPECT_EQ(successes, 1);
  // The counters are not reset: successes staying at 1 while failures rises shows that the second
  // switch got only the failure.
  SFS::SwitchSpectatorToPlayer([&] { ++successes; }, [&] { ++failures; });
  ASSERT_TRUE(StepUntil([&] { return failures > 0; }));
  EXPECT_EQ(successes, 1);
}

TEST_F(SFSRoomsTest, OtherUsersVariablesArriveWithTheirNamesAndOwnNeverDo) {
  const RealtimeRoom lobby = Join("The Lobby");
  OtherMember other(rt);
  std::vector<std::string> entered;
  // Added after ann's own join, so the first entry recorded comes from bob's arrival.
  const EventToken rooms = SFS::RoomPlayersUpdated.Add([&](const SFS::Room& r) { entered.push_back(r ? r->name : "-"); });
  OtherJoins(other, "The Lobby");
  // OtherJoins returns once bob knows he is in; ann may hear of it some frames later, so this
  // needs its own wait.
  ASSERT_TRUE(StepUntil([&] { return !entered.empty(); }));  // bob entered
  EXPECT_EQ(entered[0], "The Lobby");

  std::vector<std::string> updates;
  const EventToken vars = SFS::UserVariableUpdated.Add(
      [&](const RealtimeUser& u, const std::vector<std::string>& names) {
        std::string line = u.name + ":";
        for (const std::string& n : names) line += " " + n;
        updates.push_back(line);
      });
  // Our own move: bob hears it, we do not.
  int bob_heard = 0;
  other.client().AddEventHandler(RealtimeEventKind::kUserVariablesUpdate, [&](const RealtimeEvent& e) {
    // Adds 1 only for an update from ann with exactly these two names in this order; other updates
    // add 0.
    bob_heard += e.user && e.user->name == "ann" && e.changed_vars == std::vector<std::string>{"Token", "user"};
  });
  DataObject move;
  move.PutInt("Token", 2);
  move.PutText("user", "ann");
  SFS::UpdateUserVariable(move);
  ASSERT_TRUE(StepUntil([&] { return bob_heard == 1; }));
  // Bob's turn end: we hear it with the changed name.
  DataObject turn;
  turn.PutBool("turnOver", true);
  other.client().SetUserVariables(turn);
  ASSERT_TRUE(StepUntil([&] { return !updates.empty(); }));
  // The exact match also proves that ann's move was not echoed to her: an echo would have put
  // "ann: Token user" in front of bob's line.
  EXPECT_EQ(updates, std::vector<std::string>{"bob: turnOver"});
  SFS::UserVariableUpdated.Remove(vars);
  SFS::RoomPlayersUpdated.Remove(rooms);
  (void)lobby;
}

TEST_F(SFSRoomsTest, PublicMessagesReachTheChatPanelWhichShowsTheNewestFifty) {
  const RealtimeRoom lobby = Join("The Lobby");
  GameObject* panel = GameObject::Create("Chat");
  auto* box = panel->AddComponent<SFSChatBox>();
  box->msgInputField = GameObject::Create("Input", panel)->AddComponent<InputField>();
  box->recentMessagesText = GameObject::Create("Messages", panel)->AddComponent<Text>();
  box->sfsRoom = lobby;
  const EventToken token = SFS::PublicMessageReceived.Add(
      [box](const std::string& sender, const std::string& msg, const SFS::Room& room) {
        box->OnNewPublicMsg(sender, msg, room);
      });
  for (int i = 0; i < 60; ++i) {
    box->msgInputField->SetText("m" + std::to_string(i));
    box->SendNewMsg();
    // A frame runs after m9, m19 and so on up to m59, so messages go out in groups of ten.
    if (i % 10 == 9) rt.Step();
  }
  EXPECT_TRUE(panel->activeSelf());  // not shy: the panel stays open
  ASSERT_TRUE(StepUntil([&] { return box->recentMessages.size() == 60; }));
  std::string expected;
  // The list keeps all 60 messages but the text shows the last 50, so the expected text starts at
  // 60 - 50 = 10, with "m10", and ends with "m59".
  for (int i = 10; i < 60; ++i) expected += "<b>ann</b> : m" + std::to_string(i) + "\n";
  EXPECT_EQ(box->recentMessagesText->text, expected);
  // The listener holds a bare pointer to box, so it must not outlive the panel.
  SFS::PublicMessageReceived.Remove(token);
}

}  // namespace
}  // namespace ludo::testing
