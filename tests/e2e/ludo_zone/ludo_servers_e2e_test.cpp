// The account server and the game server as programs, side by side on loopback: members begin a
// match on the account server, log into the Ludo zone with the tickets it gave them, are dealt one
// table, and the table's result, reported by the game server, lands in both members' game history.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "server/game/tests/test_client.h"
#include "tests/support/account_server_process.h"
#include "tests/support/game_server_process.h"

namespace ludo {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using game::testing::TestClient;
using K = RealtimeEventKind;
using nlohmann::json;

// One HTTP POST or GET to the account server with its API secret; the parsed JSON answer.
json Call(const testing::AccountServerProcess& acc, http::verb verb, const std::string& target,
          const std::string& token = {}) {
  net::io_context ioc;
  beast::tcp_stream stream(ioc);
  net::ip::tcp::resolver resolver(ioc);
  stream.connect(resolver.resolve("127.0.0.1", acc.BaseUrl().substr(acc.BaseUrl().rfind(':') + 1)));
  http::request<http::string_body> req{verb, target, 11};
  req.set(http::field::host, "127.0.0.1");
  req.set("SecretKey", acc.secret());
  if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
  req.prepare_payload();
  http::write(stream, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(stream, buffer, res);
  EXPECT_EQ(res.result_int(), 200) << target << ": " << res.body();
  return json::parse(res.body(), nullptr, false);
}

struct Member {
  std::string id, token, ticket;
};

Member ActiveMember(testing::AccountServerProcess& acc, const std::string& name) {
  Member m;
  json reg = Call(acc, http::verb::post,
                  "/api/AccountAPI/User_Register?username=" + name + "&sponser_id=" + acc.rootId() +
                      "&firstname=" + name + "&lastname=Player&password=member-pass1&email=" + name +
                      "%40example.com&mobile=9876543210");
  m.id = reg["Data"]["userid"].get<std::string>();
  EXPECT_TRUE(acc.Admin("transfer-pins --to " + m.id + " --plan 1 --count 1", nullptr));
  EXPECT_TRUE(acc.Admin("activate --member " + m.id, nullptr));
  m.token = Call(acc, http::verb::post, "/api/AccountAPI?userid=" + m.id + "&password=member-pass1")["token"];
  json begin = Call(acc, http::verb::post, "/api/AccountAPI/Game_Begin?username=" + m.id, m.token);
  EXPECT_EQ(begin["success"], "true");
  m.ticket = begin["ticket"].get<std::string>();
  return m;
}

TEST(LudoServers, ATableFinishedOnTheGameServerIsInBothMembersHistory) {
  testing::AccountServerProcess acc;
  ASSERT_TRUE(acc.ok()) << acc.error();
  Member a = ActiveMember(acc, "alpha01"), b = ActiveMember(acc, "bravo02");
  ASSERT_FALSE(a.ticket.empty());

  // Short turns on the real clock: nobody throws, and the first to miss three turns in a row loses.
  testing::GameServerProcess game("zones = LudoGame\nzone.LudoGame.extension = ludo\n"
                                  "zone.LudoGame.turn_seconds = 1\nzone.LudoGame.grace_seconds = 5\nzone.LudoGame.seed_seconds = 1\n"
                                  "ticket_secret_file = " + acc.ticketSecretFile() + "\n"
                                  "report_secret_file = " + acc.reportSecretFile() + "\n"
                                  "account_base_url = " + acc.BaseUrl() + "\n");
  ASSERT_GT(game.port(), 0);

  TestClient ca, cb;
  ca.ConnectTo(game.port());
  // Without the member's own ticket the zone stays shut.
  ASSERT_TRUE(ca.client.Login(a.id, b.ticket, "LudoGame"));
  EXPECT_EQ(ca.Next(K::kLoginError).error_message, "the ticket belongs to another member");
  ASSERT_TRUE(ca.client.Login(a.id, a.ticket, "LudoGame"));
  ca.Next(K::kLogin);
  cb.ConnectTo(game.port());
  ASSERT_TRUE(cb.client.Login(b.id, b.ticket, "LudoGame"));
  cb.Next(K::kLogin);

  std::string room;
  for (TestClient* c : {&ca, &cb}) {
    DataObject ask;
    ask.PutInt("totalPlayer", 2);
    ASSERT_TRUE(c->client.SendExtensionRequest("JoinTable", ask, -1));
    auto answer = c->Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "JoinTable"; });
    ASSERT_TRUE(answer.params.GetBool("status"));
    room = answer.params.GetText("gamename");
  }
  ca.Join(room, true);
  cb.Join(room, true);
  auto winner = ca.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "winner"; });
  std::vector<std::string> order = winner.params.GetTextArray("winnerName");
  ASSERT_EQ(order.size(), 2u);

  // The report goes to the account server off the game server's network thread; wait for it.
  json history;
  for (int i = 0; i < 500; ++i) {
    history = Call(acc, http::verb::get, "/api/MyTeam/GameDetails?record=1&userid=" + order[0],
                   order[0] == a.id ? a.token : b.token)["m"];
    if (!history.empty() && history[0]["Status"] != "Started") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["Status"], "Winner");
  EXPECT_EQ(history[0]["Pool"], "Starter");
  json loser = Call(acc, http::verb::get, "/api/MyTeam/GameDetails?record=1&userid=" + order[1],
                    order[1] == a.id ? a.token : b.token)["m"];
  ASSERT_EQ(loser.size(), 1u);
  EXPECT_EQ(loser[0]["Status"], "Loser");
}

}  // namespace
}  // namespace ludo
