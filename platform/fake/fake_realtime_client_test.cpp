// The fake game server and its client: events wait for Poll and change the state as they are
// delivered, connections fail as scripted, a dropped connection stays over.
#include "platform/fake/fake_realtime_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludo {
namespace {

TEST(FakeRealtimeClient, ConnectionsLoginsAndDropsFollowTheServersScript) {
  FakeRealtimeServer server;
  // The single entry is used up by the first connection, so the second finds an empty queue and
  // succeeds.
  server.connectOutcomes = {"connection refused"};
  server.joinAfterLogin = "table-1";
  std::vector<std::string> seen;
  const auto record = [&](RealtimeEventKind kind, FakeRealtimeClient& client) {
    client.AddEventHandler(kind, [&seen](const RealtimeEvent& e) {
      // Each entry joins the event name, a "+" on success, the error and the reason. A refused
      // connection gives "connection" followed directly by "connection refused".
      seen.push_back(std::string(RealtimeEventKindName(e.kind)) + (e.success ? "+" : "") + e.error_message + e.reason);
    });
  };
  const RealtimeEventKind kinds[] = {RealtimeEventKind::kConnection, RealtimeEventKind::kConnectionLost,
                                     RealtimeEventKind::kLogin, RealtimeEventKind::kRoomJoin,
                                     RealtimeEventKind::kExtensionResponse};

  FakeRealtimeClient refused(server);
  for (RealtimeEventKind k : kinds) record(k, refused);
  refused.Connect("host", 1);
  EXPECT_TRUE(seen.empty());  // nothing before Poll
  refused.Poll();
  EXPECT_EQ(seen, std::vector<std::string>{"connectionconnection refused"});
  EXPECT_FALSE(refused.IsConnected());

  seen.clear();
  FakeRealtimeClient client(server);
  for (RealtimeEventKind k : kinds) record(k, client);
  client.Connect("host", 1);
  client.Poll();
  ASSERT_TRUE(client.IsConnected());
  EXPECT_EQ(server.live(), &client);
  EXPECT_TRUE(client.Login("ann", "ticket", "LudoGame"));
  // Login() returned true, but the scripted room join is still queued behind the login event.
  EXPECT_FALSE(client.LastJoinedRoom());
  client.Poll();
  EXPECT_EQ(client.CurrentZone(), "LudoGame");
  ASSERT_TRUE(client.LastJoinedRoom());
  EXPECT_EQ(client.LastJoinedRoom()->name, "table-1");
  EXPECT_EQ(server.logins.back().password, "ticket");
  EXPECT_TRUE(client.SendExtensionRequest("DiceNumber", {}, -1));
  EXPECT_EQ(server.commands, std::vector<std::string>{"DiceNumber"});
  server.Push("Info", {});
  // "Info" was queued before the loss, so the next Poll() delivers both in that order.
  server.Drop("unknown");
  server.Push("TurnStatus", {});  // nobody to tell: the connection is over
  client.Poll();
  // One Poll() delivered both the login and the room join. The login entry has no "+" because the
  // fake sets the success flag only on connection events.
  EXPECT_EQ(seen, (std::vector<std::string>{"connection+", "login", "roomJoin", "extensionResponse",
                                            "connectionLostunknown"}));
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.CurrentZone(), "");
  // The delivered loss cleared connected_, so the login is refused and not recorded.
  EXPECT_FALSE(client.Login("ann", "ticket", "LudoGame"));
  client.Connect("host", 1);  // a connection that ended stays ended
  // The refused client and this one count once each; the last Connect() returns before counting.
  EXPECT_EQ(server.connects, 2);
}

}  // namespace
}  // namespace ludo
