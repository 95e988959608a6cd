// User variables: kept by the server, reported to the others of the owner's rooms, never to it.
#include <algorithm>

#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

int CountAll(const TestClient& c, K kind) {
  return static_cast<int>(std::count_if(c.events.begin(), c.events.end(),
                                        [kind](const RealtimeEvent& e) { return e.kind == kind; }));
}

TEST(UserVariables, ReportedToOthersWithChangedNamesNeverToTheOwner) {
  TestServer server;
  TestClient ann, bob, cat, dan;
  for (auto [c, name] : {std::pair{&ann, "ann"}, {&bob, "bob"}, {&cat, "cat"}, {&dan, "dan"}}) {
    c->LoginTo(server.port(), name, "BasicExamples");
  }
  ann.Join("Table");
  bob.Join("Table");
  ann.Join("The Lobby");
  bob.Join("The Lobby");  // bob shares two rooms with ann: he must hear once
  cat.Join("The Lobby", true);  // the lobby's two player seats are taken; cat watches
  // dan is in no room with ann.

  DataObject vars;
  vars.PutInt("Token", 12);
  vars.PutText("user", "ann");
  ASSERT_TRUE(ann.client.SetUserVariables(vars));
  EXPECT_EQ(ann.client.MySelf()->variables.GetInt("Token"), 12);  // own copy at once

  for (TestClient* c : {&bob, &cat}) {
    auto e = c->Next(K::kUserVariablesUpdate);
    EXPECT_EQ(e.user->name, "ann");
    EXPECT_EQ(e.changed_vars, (std::vector<std::string>{"Token", "user"}));
    EXPECT_EQ(e.user->variables.GetInt("Token"), 12);
    auto known = c->client.FindUser(e.user->id);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->GetVariable("user")->ToText(), "ann");
  }

  // A second change names only what changed; the server kept the first.
  DataObject more;
  more.PutBool("turnOver", true);
  ASSERT_TRUE(ann.client.SetUserVariables(more));
  auto e = bob.Next(K::kUserVariablesUpdate);
  EXPECT_EQ(e.changed_vars, (std::vector<std::string>{"turnOver"}));
  EXPECT_EQ(e.user->variables.GetInt("Token"), 12);
  EXPECT_TRUE(e.user->variables.GetBool("turnOver"));

  // Frames of one connection stay in order, so by the time each client's own echo is back, any
  // update meant for it has arrived too.
  for (TestClient* c : {&ann, &bob, &dan}) {
    ASSERT_TRUE(c->client.SendExtensionRequest("echo", {}, -1));
    c->Next(K::kExtensionResponse);
  }
  EXPECT_EQ(CountAll(ann, K::kUserVariablesUpdate), 0);
  EXPECT_EQ(CountAll(bob, K::kUserVariablesUpdate), 2);
  EXPECT_EQ(CountAll(dan, K::kUserVariablesUpdate), 0);

  // A newcomer sees ann's variables in the room it joins.
  dan.Join("Table", true);
  auto users = dan.client.Users();
  auto it = std::find_if(users.begin(), users.end(), [](const RealtimeUser& u) { return u.name == "ann"; });
  ASSERT_NE(it, users.end());
  EXPECT_TRUE(it->GetVariable("turnOver"));
}

}  // namespace
}  // namespace ludo::game::testing
