// The server under bad input: each offender is closed with a reason, a bystander in the same room
// notices nothing but the offender's exit, and the server keeps serving.
#include <gtest/gtest.h>

#include "server/game/tests/raw_connection.h"
#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::game::testing {
namespace {

using K = RealtimeEventKind;

// A logged-in client in "Table" that checks it is still served.
class Bystander {
 public:
  // Waits for the makeRoom answer before joining, because the join needs the room to exist. The
  // 100 seats leave space for the offenders that enter the same room.
  explicit Bystander(int port) {
    client.LoginTo(port, "bystander", "LudoGame");
    DataObject spec;
    spec.PutText("name", "Table");
    spec.PutInt("maxUsers", 100);
    client.client.SendExtensionRequest("makeRoom", spec, -1);
    client.Next(K::kExtensionResponse);
    room = client.Join("Table");
  }
  // Each round echoes a new number, so a leftover answer from an earlier round cannot pass for
  // this one.
  void ExpectServed() {
    DataObject params;
    params.PutInt("n", ++round);
    ASSERT_TRUE(client.client.SendExtensionRequest("echo", params, room));
    auto e = client.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "echo"; });
    EXPECT_EQ(e.params.GetInt("n"), round);
    EXPECT_TRUE(client.client.IsConnected());
  }
  TestClient client;
  int room = -1;
  int round = 0;
};

wire::ClientMessage JoinTable() {
  wire::ClientMessage m;
  m.mutable_join_room()->set_name("Table");
  return m;
}

TEST(BadInput, GarbageInsteadOfAHandshakeGetsA400) {
  TestServer server;
  Bystander bystander(server.port());
  struct Case {
    const char* bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"\x16\x03\x01\x02\x00garbage\r\n\r\n", "not a WebSocket handshake"},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "expected a WebSocket upgrade request"},
  };
  for (const Case& c : cases) {
    std::string answer = RawExchange(server.port(), c.bytes);
    // With start position 0, rfind can match only at the very beginning, so this checks that the
    // answer starts with the status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 400 Bad Request", 0), 0u) << answer;
    EXPECT_NE(answer.find(c.reason), std::string::npos) << answer;
    bystander.ExpectServed();
  }
}

TEST(BadInput, OffendersAreClosedWithAReason) {
  codec::Limits limits;
  // The lambdas capture nothing, which lets them convert to the plain function pointer in offend.
  // The close text is a std::string because one row builds it from the frame limit.
  struct Case {
    const char* name;
    bool login_first;
    void (*offend)(RawWebSocket&);
    std::string close;  // "CODE reason"
  };
  const Case cases[] = {
      {"not the schema", true, [](RawWebSocket& ws) { ws.SendBinary("\xff\xff\xff\xff\x0f"); },
       "1002 malformed frame"},
      {"text frame", true, [](RawWebSocket& ws) { ws.SendText("{\"cmd\":\"echo\"}"); }, "1003 binary frames only"},
      {"oversized", true, [](RawWebSocket& ws) { ws.SendBinary(std::string(100 * 1024, '\x08')); },
       "1009 frame larger than " + std::to_string(limits.max_frame_bytes) + " bytes"},
      {"over a limit", true,
       [](RawWebSocket& ws) {
         wire::ClientMessage m;
         // 5000 bytes break the 4096-byte text limit but stay far below the 102400 bytes of the
         // oversized row, so the refusal comes from the message check and not from the frame size.
         m.mutable_public_message()->set_text(std::string(5000, 'x'));
         ws.Send(m);
       },
       "1002 message longer than 4096 bytes"},
      {"before login", false,
       [](RawWebSocket& ws) {
         wire::ClientMessage m;
         m.mutable_extension()->set_cmd("echo");
         ws.Send(m);
       },
       "1008 not logged in"},
      {"empty frame", false, [](RawWebSocket& ws) { ws.SendBinary(""); }, "1002 frame without a request"},
  };
  TestServer server;
  Bystander bystander(server.port());
  int n = 0;
  for (const Case& c : cases) {
    RawWebSocket ws(server.port());
    ASSERT_TRUE(ws.welcomed()) << c.name;
    if (c.login_first) {
      // Counts only the cases that log in, so each of those offenders has its own name, from
      // offender1 to offender4.
      ws.Login("offender" + std::to_string(++n), "LudoGame");
      ws.Send(JoinTable());
      // Takes the enter event first, so the exit event awaited below belongs to an offender that
      // was really seen in the room.
      bystander.client.Next(K::kUserEnterRoom);
    }
    c.offend(ws);
    EXPECT_EQ(ws.ReadUntilClosed(), c.close) << c.name;
    if (c.login_first) {
      // The exit event shows that the server also removed the user from the room, beyond closing
      // the socket.
      EXPECT_EQ(bystander.client.Next(K::kUserExitRoom).user->name, "offender" + std::to_string(n)) << c.name;
    }
    bystander.ExpectServed();
  }
}

TEST(BadInput, AFloodIsCutOff) {
  GameConfig config = TestConfig();
  // If 40 requests may come at once and 20 more each second, 500 echoes would need about 23
  // seconds to be allowed, (500 - 40) / 20. The loop sends them without a pause and is therefore
  // cut off.
  config.requests_per_second = 20;
  config.request_burst = 40;
  TestServer server(config);
  Bystander bystander(server.port());
  RawWebSocket ws(server.port());
  ws.Login("flooder", "LudoGame");
  wire::ClientMessage echo;
  echo.mutable_extension()->set_cmd("echo");
  for (int i = 0; i < 500; ++i) ws.Send(echo);
  EXPECT_EQ(ws.ReadUntilClosed(), "1008 too many requests");
  bystander.ExpectServed();
  // The name is free again: the flooder's user is gone.
  TestClient again;
  again.LoginTo(server.port(), "flooder");
}

TEST(BadInput, ASlowReaderIsDroppedAndNobodyWaits) {
  GameConfig config = TestConfig();
  // Counting text alone, 16 messages of 4000 bytes make 64000 and fit into 65536, while the 17th
  // goes over. The queue grows only after the socket buffers on the way to the sleeper are full.
  config.send_queue_bytes = 64 * 1024;
  // Raised so that the bystander's own stream of messages is not cut off as a flood before the
  // sleeper is dropped.
  config.requests_per_second = 100000;
  config.request_burst = 100000;
  TestServer server(config);
  Bystander bystander(server.port());
  RawWebSocket sleeper(server.port());
  // A small receive buffer makes the server's writes to the sleeper back up sooner.
  sleeper.socket().set_option(net::socket_base::receive_buffer_size(4096));
  sleeper.Login("sleeper", "LudoGame");
  sleeper.Send(JoinTable());
  bystander.client.Next(K::kUserEnterRoom);
  // The sleeper never reads again. The bystander talks into the room (and reads its own echo of
  // every message) until the server gives up on the sleeper.
  std::string text(4000, 'm');
  bool dropped = false;
  std::size_t scanned = 0;
  // The bound ends the test with a failure if the sleeper is never dropped.
  for (int i = 0; i < 20000 && !dropped; ++i) {
    ASSERT_TRUE(bystander.client.client.SendPublicMessage(text, {}, bystander.room));
    bystander.client.Next(K::kPublicMessage);
    // The exit may arrive on either side of the awaited message, so all events received are
    // scanned. The index lives outside the outer loop, so each event is looked at once.
    for (; scanned < bystander.client.events.size(); ++scanned) {
      dropped |= bystander.client.events[scanned].kind == K::kUserExitRoom;
    }
  }
  EXPECT_TRUE(dropped);
  bystander.ExpectServed();
}

}  // namespace
}  // namespace ludo::game::testing
