/*
 * Feeds hand-built server frames to a ClientState and checks both the event that comes back and
 * the state left behind. Small builders make the login, join and leave frames; each test logs in
 * as user 1 and joins room 10 first, since its later frames refer to that user and room. No link
 * or io_context takes part, so a result is there as soon as `Apply` returns.
 */
#include "platform/ws/client_state.h"

#include <gtest/gtest.h>

namespace ludo::ws {
namespace {

wire::ServerMessage LoginOk(int id, const std::string& name) {
  wire::ServerMessage m;
  m.mutable_login_ok()->set_zone("Z");
  m.mutable_login_ok()->mutable_me()->set_id(id);
  m.mutable_login_ok()->mutable_me()->set_name(name);
  return m;
}

// A room joined with the listed (id, name) users, the first a spectator.
wire::ServerMessage Joined(int room, const std::string& name, std::vector<std::pair<int, std::string>> users) {
  // Each user goes in twice: as a user with a name, and as a member that refers to it by id. The
  // tests list "me" first, so the own user is the spectator.
  wire::ServerMessage m;
  auto* r = m.mutable_room_joined()->mutable_room();
  r->set_id(room);
  r->set_name(name);
  bool first = true;
  for (auto& [id, n] : users) {
    auto* u = r->add_users();
    u->set_id(id);
    u->set_name(n);
    auto* member = r->add_members();
    member->set_user_id(id);
    member->set_spectator(first);
    first = false;
  }
  return m;
}

wire::ServerMessage Left(int room, int user) {
  wire::ServerMessage m;
  m.mutable_user_left()->set_room_id(room);
  m.mutable_user_left()->set_user_id(user);
  return m;
}

TEST(ClientState, RoomsAndUsersFollowTheEvents) {
  ClientState s;
  auto e = s.Apply(LoginOk(1, "me"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, RealtimeEventKind::kLogin);
  EXPECT_TRUE(e->user->is_me);
  EXPECT_EQ(s.zone(), "Z");

  s.Apply(Joined(10, "A", {{1, "me"}, {2, "bob"}}));
  s.Apply(Joined(11, "B", {{1, "me"}, {3, "cat"}}));
  EXPECT_EQ(s.LastJoinedRoom()->name, "B");
  // User 1 is in both rooms but counts once: members {1, 2} and {1, 3} make three users.
  ASSERT_EQ(s.Users().size(), 3u);
  EXPECT_EQ(s.Users()[0].name, "me");  // own user first
  EXPECT_EQ(s.FindRoom(10)->SpectatorCount(), 1);

  // bob leaves A: he shares no room with us any more and is forgotten.
  e = s.Apply(Left(10, 2));
  EXPECT_EQ(e->kind, RealtimeEventKind::kUserExitRoom);
  // The event still has the user's name, although the state has already dropped him by the time
  // `Apply` returns.
  EXPECT_EQ(e->user->name, "bob");
  EXPECT_FALSE(s.FindUser(2));
  EXPECT_EQ(s.FindRoom(10)->members.size(), 1u);

  // We leave B: the room goes, and cat with it; A is the last joined room again.
  e = s.Apply(Left(11, 1));
  EXPECT_TRUE(e->user->is_me);
  EXPECT_EQ(e->room->id, 11);
  EXPECT_FALSE(s.FindRoom(11));
  EXPECT_FALSE(s.FindUser(3));
  EXPECT_EQ(s.LastJoinedRoom()->id, 10);

  wire::ServerMessage out;
  out.mutable_logout_ok()->set_zone("Z");
  EXPECT_EQ(s.Apply(out)->kind, RealtimeEventKind::kLogout);
  EXPECT_TRUE(s.rooms().empty());
  EXPECT_EQ(s.zone(), "");
}

TEST(ClientState, VariableUpdatesChangeTheUserBeforeTheEvent) {
  ClientState s;
  s.Apply(LoginOk(1, "me"));
  s.Apply(Joined(10, "A", {{1, "me"}, {2, "bob"}}));
  wire::ServerMessage m;
  auto* u = m.mutable_user_variables();
  u->set_user_id(2);
  // The frame lists the changed names apart from the new values, so both lists are filled here
  // with the same two names.
  u->add_changed("Token");
  u->add_changed("user");
  auto* v = u->add_variables();
  v->set_name("Token");
  v->mutable_value()->set_int_value(7);
  v = u->add_variables();
  v->set_name("user");
  v->mutable_value()->set_text_value("bob");
  auto e = s.Apply(m);
  EXPECT_EQ(e->changed_vars, (std::vector<std::string>{"Token", "user"}));
  EXPECT_EQ(e->user->variables.GetInt("Token"), 7);
  EXPECT_EQ(s.FindUser(2)->GetVariable("user")->ToText(), "bob");

  DataObject own;
  own.PutBool("turnOver", true);
  s.SetOwnVariables(own);
  EXPECT_TRUE(s.MySelf()->HasVariable("turnOver"));
}

TEST(ClientState, EventParamsNameWhatTheEventCarries) {
  ClientState s;
  s.Apply(LoginOk(1, "me"));
  s.Apply(Joined(10, "A", {{1, "me"}}));
  wire::ServerMessage m;
  m.mutable_extension()->set_cmd("echo");
  m.mutable_extension()->set_room_id(10);
  auto* entry = m.mutable_extension()->mutable_params()->add_entries();
  entry->set_key("n");
  entry->mutable_value()->set_int_value(3);
  auto params = s.Apply(m)->Params();
  // Room id 10 comes out as the room's name "A", and the pairs are compared in order.
  std::vector<std::pair<std::string, std::string>> want = {{"room", "A"}, {"cmd", "echo"}, {"params", "{n: 3}"}};
  EXPECT_EQ(params, want);
}

}  // namespace
}  // namespace ludo::ws
