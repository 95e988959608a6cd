// Zones, logins and rooms over real loopback connections.
#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

TEST(GameSession, LoginLogoutAndLoginErrors) {
  TestServer server;
  TestClient ann;
  ann.LoginTo(server.port(), "ann");
  EXPECT_EQ(ann.client.CurrentZone(), "LudoGame");
  ASSERT_TRUE(ann.client.MySelf());
  EXPECT_EQ(ann.client.MySelf()->name, "ann");
  // ann is alone in the zone, so the first entry has to be her.
  EXPECT_TRUE(ann.client.Users()[0].is_me);

  struct Case {
    const char* name;
    const char* zone;
    const char* error;
  };
  // All three are tried on one connection, which also shows that a refused login leaves it usable
  // for the next attempt.
  const Case cases[] = {
      {"ann", "LudoGame", "user ann is already logged in"},
      {"", "LudoGame", "user name is empty"},
      {"bob", "NoSuchZone", "zone NoSuchZone does not exist"},
  };
  TestClient other;
  other.ConnectTo(server.port());
  for (const Case& c : cases) {
    // True means only that the request went out; the refusal comes later as an event.
    ASSERT_TRUE(other.client.Login(c.name, "", c.zone));
    EXPECT_EQ(other.Next(K::kLoginError).error_message, c.error) << c.name << "@" << c.zone;
    EXPECT_EQ(other.client.CurrentZone(), "");
  }
  // The same name is free in another zone, and again in the first once ann logs out.
  ASSERT_TRUE(other.client.Login("ann", "", "BasicExamples"));
  // Logged-in names are kept apart by zone, so this succeeds while ann is still logged in to
  // LudoGame.
  EXPECT_EQ(other.Next(K::kLogin).zone, "BasicExamples");
  ASSERT_TRUE(ann.client.Logout());
  // Waiting for the logout event first makes sure the name has been released before it is used
  // again.
  EXPECT_EQ(ann.Next(K::kLogout).zone, "LudoGame");
  EXPECT_EQ(ann.client.CurrentZone(), "");
  EXPECT_TRUE(ann.client.Users().empty());
  ASSERT_TRUE(ann.client.Login("ann", "", "LudoGame"));
  ann.Next(K::kLogin);
}

TEST(GameSession, RequestsNeedTheRightState) {
  TestServer server;
  ws::WsRealtimeClient idle;
  // These calls fail at once through their return value. No event is awaited, and this client is
  // never even polled.
  EXPECT_FALSE(idle.Login("x", "", "LudoGame"));  // not connected
  TestClient c;
  c.ConnectTo(server.port());
  EXPECT_FALSE(c.client.JoinRoom("Table", "", -1, false));  // not logged in
  EXPECT_FALSE(c.client.SendExtensionRequest("echo", {}, -1));
  EXPECT_FALSE(c.client.Logout());
}

TEST(GameSession, JoinLeaveAndTheAlreadyJoinedText) {
  TestServer server;
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  bob.LoginTo(server.port(), "bob", "BasicExamples");

  int table = ann.Join("Table");
  // Join returns -1 when no room came back, so a positive id shows that the join worked.
  ASSERT_GT(table, 0);
  EXPECT_EQ(ann.client.LastJoinedRoom()->name, "Table");

  ASSERT_TRUE(ann.client.JoinRoom("Table", "", -1, false));
  std::string text = ann.Next(K::kRoomJoinError).error_message;
  EXPECT_NE(text.find("already joined"), std::string::npos) << text;
  // The client reads the room name as the second word of the text.
  auto first_space = text.find(' ');
  // In a text that began "room Table already", the spaces would be at 4 and 10, so this takes 5
  // characters from position 5: "Table".
  EXPECT_EQ(text.substr(first_space + 1, text.find(' ', first_space + 1) - first_space - 1), "Table");

  bob.Join("Table");
  auto entered = ann.Next(K::kUserEnterRoom);
  EXPECT_EQ(entered.user->name, "bob");
  EXPECT_EQ(entered.room->id, table);
  // ann's copy of the room grew through the enter event, while bob received the full member list
  // on joining, with ann first.
  EXPECT_EQ(ann.client.FindRoom(table)->members.size(), 2u);
  ASSERT_EQ(bob.client.FindRoom(table)->members.size(), 2u);
  EXPECT_EQ(bob.client.FindRoom(table)->members[0].name, "ann");

  // Table has two player seats: a third player is refused.
  TestClient cat;
  cat.LoginTo(server.port(), "cat", "BasicExamples");
  ASSERT_TRUE(cat.client.JoinRoom("Table", "", -1, false));
  EXPECT_EQ(cat.Next(K::kRoomJoinError).error_message, "room Table is full");
  ASSERT_TRUE(cat.client.JoinRoom("Nowhere", "", -1, false));
  EXPECT_EQ(cat.Next(K::kRoomJoinError).error_message, "room Nowhere does not exist");

  // bob leaves: both hear it, bob's client forgets the room.
  ASSERT_TRUE(bob.client.LeaveRoom(table));
  // The one who leaves gets the same kind of event as those who stay, and is_me tells the two
  // apart.
  auto own_exit = bob.Next(K::kUserExitRoom);
  EXPECT_TRUE(own_exit.user->is_me);
  EXPECT_TRUE(bob.client.JoinedRooms().empty());
  EXPECT_EQ(ann.Next(K::kUserExitRoom).user->name, "bob");
  EXPECT_EQ(ann.client.FindRoom(table)->members.size(), 1u);
}

TEST(GameSession, JoinWithRoomToLeaveMovesTheUser) {
  TestServer server;
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  bob.LoginTo(server.port(), "bob", "BasicExamples");
  // bob goes in first so that he can watch ann arrive and leave. Both clients must see the same
  // room id.
  int lobby = bob.Join("The Lobby");
  int first = ann.Join("The Lobby");
  ASSERT_EQ(first, lobby);
  // Takes ann's arrival, so that the later wait for her exit starts after it.
  bob.Next(K::kUserEnterRoom);

  int table = ann.Join("Table", false, lobby);
  EXPECT_NE(table, lobby);
  // Next looks only at events after the last one taken, and Join took the room-join event. This
  // therefore also requires the exit from the lobby to arrive after the join to Table.
  auto exit = ann.Next(K::kUserExitRoom);
  EXPECT_EQ(exit.room->id, lobby);
  ASSERT_EQ(ann.client.JoinedRooms().size(), 1u);
  EXPECT_EQ(ann.client.JoinedRooms()[0].name, "Table");
  EXPECT_EQ(bob.Next(K::kUserExitRoom).user->name, "ann");
}

TEST(GameSession, SpectatorBecomesPlayer) {
  TestServer server;
  TestClient ann, bob;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  bob.LoginTo(server.port(), "bob", "BasicExamples");
  int table = ann.Join("Table");
  // As a spectator bob takes no player seat, so one of the two stays free for his switch below.
  bob.Join("Table", true);
  ann.Next(K::kUserEnterRoom);
  EXPECT_EQ(ann.client.FindRoom(table)->SpectatorCount(), 1);

  ASSERT_TRUE(ann.client.SpectatorToPlayer(-1));  // ann is a player already
  // The argument -1 picks ann's last joined room, and the error text names it.
  EXPECT_EQ(ann.Next(K::kSpectatorToPlayerError).error_message, "already a player in room Table");

  ASSERT_TRUE(bob.client.SpectatorToPlayer(-1));  // the last joined room
  auto switched = bob.Next(K::kSpectatorToPlayer);
  EXPECT_EQ(switched.user->name, "bob");
  EXPECT_EQ(switched.room->PlayerCount(), 2);
  // The switch reaches the other members too, and each client updates its own counts from it.
  EXPECT_EQ(ann.Next(K::kSpectatorToPlayer).user->name, "bob");
  EXPECT_EQ(ann.client.FindRoom(table)->PlayerCount(), 2);

  // The table is full now: a new spectator cannot switch.
  TestClient cat;
  cat.LoginTo(server.port(), "cat", "BasicExamples");
  cat.Join("Table", true);
  // cat's seat request fails because ann and bob now hold both player seats; watching was still
  // allowed.
  ASSERT_TRUE(cat.client.SpectatorToPlayer(table));
  EXPECT_EQ(cat.Next(K::kSpectatorToPlayerError).error_message, "room Table is full");
}

TEST(GameSession, PublicMessagesReachTheWholeRoomOnly) {
  TestServer server;
  TestClient ann, bob, cat;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  bob.LoginTo(server.port(), "bob", "BasicExamples");
  cat.LoginTo(server.port(), "cat", "BasicExamples");
  int table = ann.Join("Table");
  bob.Join("Table");
  cat.Join("The Lobby");

  DataObject params;
  params.PutInt("mood", 3);
  ASSERT_TRUE(ann.client.SendPublicMessage("hello table", params, table));
  // The sender is in the list as well: ann hears her own message back from the server.
  for (TestClient* c : {&ann, &bob}) {
    auto m = c->Next(K::kPublicMessage);
    EXPECT_EQ(m.message, "hello table");
    EXPECT_EQ(m.sender->name, "ann");
    EXPECT_EQ(m.room->id, table);
    EXPECT_EQ(m.params.GetInt("mood"), 3);
  }
  // cat's own message to the lobby arrives, and nothing of the table's came before it.
  ASSERT_TRUE(cat.client.SendPublicMessage("lobby", {}, -1));
  EXPECT_EQ(cat.Next(K::kPublicMessage).message, "lobby");
  // Counts over everything cat ever recorded, including events already taken, so a table message
  // that Next had skipped would still show up. By now ann and bob have theirs, so the server has
  // already handled the table message.
  EXPECT_EQ(std::count_if(cat.events.begin(), cat.events.end(),
                          [](const RealtimeEvent& e) { return e.kind == K::kPublicMessage; }),
            1);
}

TEST(GameSession, LostConnectionLeavesTheRooms) {
  TestServer server;
  TestClient ann;
  ann.LoginTo(server.port(), "ann", "BasicExamples");
  ann.Join("Table");
  {
    TestClient bob;
    bob.LoginTo(server.port(), "bob", "BasicExamples");
    bob.Join("Table");
    // Makes sure bob is in the room, and his arrival taken, before his client goes away.
    ann.Next(K::kUserEnterRoom);
  }  // bob's client is destroyed without a logout
  // The exit event shows that the server has noticed the loss, so the name is tried again only
  // after it.
  EXPECT_EQ(ann.Next(K::kUserExitRoom).user->name, "bob");
  // bob's name is free again.
  TestClient bob2;
  bob2.LoginTo(server.port(), "bob", "BasicExamples");
}

// A connection that answers nothing is pinged after half the idle time-out and dropped after all of
// it; a client that answers the pings stays connected and served meanwhile.
TEST(GameSession, AnIdleConnectionIsPingedThenDroppedWhileAnAnsweringOneStays) {
  GameConfig config = TestConfig();
  // Has to be set before the server is built from the config. With 400, the ping is due after
  // about 200 ms of silence.
  config.idle_timeout_ms = 400;
  TestServer server(config);
  TestClient ann;
  ann.LoginTo(server.port(), "ann");

  namespace net = boost::asio;
  net::io_context ioc;
  // A plain socket is used because a WebSocket library would answer the pings by itself while
  // reading.
  net::ip::tcp::socket raw(ioc);
  raw.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())});
  net::write(raw, net::buffer(std::string(
                      "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")));
  // Set after the blocking connect and write. From here reads must not block, or ann would not be
  // polled and could be dropped as idle too.
  raw.non_blocking(true);
  std::string bytes;
  bool ended = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    TestClient::PollAll();  // ann answers the server's pings
    char chunk[512];
    boost::system::error_code ec;
    std::size_t n = raw.read_some(net::buffer(chunk), ec);
    // Nothing has arrived yet, so pause briefly and give ann another turn.
    if (ec == net::error::would_block) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    bytes.append(chunk, n);
    // The drop may show as an orderly end or as a reset, and both count. Any other error fails the
    // test on the next line.
    ended = ec == net::error::eof || ec == net::error::connection_reset;
    ASSERT_TRUE(!ec || ended) << ec.message();
  }
  ASSERT_TRUE(ended) << "the idle connection was not dropped";
  std::size_t body = bytes.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_NE(bytes.find("101"), std::string::npos);
  // The blank line that ends the HTTP headers is 4 bytes long, so body + 4 is the first WebSocket
  // byte. 0x82 marks a complete binary frame.
  EXPECT_EQ(static_cast<unsigned char>(bytes[body + 4]), 0x82u) << "Welcome comes first";
  // A complete ping frame with no payload. The explicit length 2 is needed because the string
  // would otherwise stop at the zero byte.
  EXPECT_NE(bytes.find(std::string("\x89\x00", 2), body), std::string::npos) << "no ping before the drop";

  // ann connected before the raw socket did, so she has outlasted the full time-out by now. The
  // echo shows that she is still served, not merely connected.
  ASSERT_TRUE(ann.client.SendExtensionRequest("echo", {}, -1));
  ann.Next(K::kExtensionResponse);
  EXPECT_EQ(ann.client.CurrentZone(), "LudoGame");
}

}  // namespace
}  // namespace ludo::game::testing
