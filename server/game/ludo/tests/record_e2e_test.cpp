// Table records of the real ludo-game-server program: written line by line as the table runs, so a
// SIGKILL loses nothing the members were told; listed and replayed by ludo-game-admin, and checked
// by ludo-verify, reading the same settings file as the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "common/ticket.h"
#include "server/game/ludo/tests/table_player.h"
#include "server/game/tests/test_client.h"
#include "tests/support/child_process.h"
#include "tests/support/game_server_process.h"

namespace ludo::online {
namespace {

using game::testing::TestClient;
using K = RealtimeEventKind;
using ludo::testing::BinDir;
using ludo::testing::RunProgram;

// The same text goes into the server's ticket_secret file and into IssueTicket in Deal; if the two
// differed, the logins would be refused.
constexpr const char* kSecret = "4c19c5e6b4edddb235c524cd1f689160e5f7d6af556c5676c4911ea5d9efd1cb";

// Each test gets a new folder and a server process of its own, which is why Record can insist on a
// single file. A test calls Deal, plays on with a TablePlayer, then reads the record directly or
// through the command-line programs.
class TableRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ludo::testing::MakeTempFolder("ludo-records");
    ASSERT_FALSE(folder_.empty());
    std::ofstream(folder_ + "/ticket_secret") << kSecret << "\n";
    settings_ = "zones = LudoGame\nzone.LudoGame.extension = ludo\n"
                "ticket_secret_file = " + folder_ + "/ticket_secret\n"
                "record_dir = " + folder_ + "/records\n"
                "requests_per_second = 1000000\nrequest_burst = 1000000\n";
    // GameServerProcess takes the settings as text but the admin program wants a path, so the same
    // text is also written to a file for Admin.
    std::ofstream(folder_ + "/game.conf") << settings_;
    server_ = std::make_unique<ludo::testing::GameServerProcess>(settings_);
    ASSERT_GT(server_->port(), 0);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // ann and bob at one two-seat table, their seeds sent; returns the first turn's member.
  std::string Deal() {
    // ann asks before bob, so she gets the first seat and he the second. The tests rely on this
    // order for the colours they give TablePlayer and for "members ann,bob" in the listing.
    for (auto [c, name] : {std::pair{&ann_, "ann"}, std::pair{&bob_, "bob"}}) {
      c->ConnectTo(server_->port());
      std::string ticket = IssueTicket(kSecret, {name, "Starter", std::time(nullptr) + 600}).value();
      // Kept so that a member who drops can log in again with the same ticket, which lasts ten
      // minutes.
      tickets_[name] = ticket;
      EXPECT_TRUE(c->client.Login(name, ticket, "LudoGame"));
      c->Next(K::kLogin);
      DataObject ask;
      ask.PutInt("totalPlayer", 2);
      EXPECT_TRUE(c->client.SendExtensionRequest("JoinTable", ask, -1));
      room_name_ = c->Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "JoinTable"; })
                       .params.GetText("gamename");
    }
    // Both join before either waits for FairDice: seeding starts only when the members are in, so
    // waiting for it inside this loop would hold ann up before bob had joined.
    for (TestClient* c : {&ann_, &bob_}) room_ = c->Join(room_name_, true);
    for (TestClient* c : {&ann_, &bob_}) {
      c->Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "FairDice"; });
      DataObject seed;
      seed.PutText("seed", c == &ann_ ? "ann's" : "bob's");
      EXPECT_TRUE(c->client.SendExtensionRequest("ClientSeed", seed, room_));
    }
    // Both members are told whose turn it is; bob's copy is only waited for, and ann's supplies
    // the name.
    bob_.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "TurnStatus"; });
    return ann_.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "TurnStatus"; })
        .params.GetText("username");
  }

  // The one record in the folder.
  std::filesystem::path Record() {
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(folder_ + "/records")) files.push_back(f.path());
    // A fatal ASSERT cannot be used in a function that returns a value, so an empty folder fails
    // here and yields an empty path instead of reading files[0].
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::filesystem::path() : files[0];
  }

  ludo::testing::ProgramResult Admin(std::vector<std::string> args) {
    // The program and its settings go in front of the caller's words: {"replay", "x"} runs as
    // ludo-game-admin --config <folder>/game.conf replay x.
    args.insert(args.begin(), {BinDir() + "/ludo-game-admin", "--config", folder_ + "/game.conf"});
    return RunProgram(args);
  }

  std::string folder_, settings_, room_name_;
  std::map<std::string, std::string> tickets_;
  int room_ = -1;
  // Declared before the clients and so destroyed after them: members go in reverse order.
  std::unique_ptr<ludo::testing::GameServerProcess> server_;
  TestClient ann_, bob_;
};

TEST_F(TableRecords, AFinishedTableIsListedReplayedAndVerified) {
  std::string first = Deal();
  // At a two-seat table the first member has colour 0 and the second colour 3, the one facing it.
  // Wrong colours here would make the player's own board differ from the server's.
  testing::TablePlayer player({{"ann", &ann_}, {"bob", &bob_}}, {{"ann", 0}, {"bob", 3}}, room_, first);
  ASSERT_TRUE(player.Play());
  // The reveal comes when the table is over, and ludo-verify needs the revealed seed, so the
  // record is read only after it.
  bob_.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "FairDiceReveal"; });
  std::string id = Record().stem().string();

  auto tables = Admin({"tables"});
  EXPECT_EQ(tables.exit_code, 0) << tables.err;
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the id and room name.
  EXPECT_EQ(tables.out.rfind(id + " room " + room_name_ + " ", 0), 0u) << tables.out;
  EXPECT_NE(tables.out.find("members ann,bob over"), std::string::npos) << tables.out;

  // A table can be named by its id, which is the record's file name without extension, or by its
  // room name.
  for (const std::string& table : {id, room_name_}) {
    auto replay = Admin({"replay", table});
    EXPECT_EQ(replay.exit_code, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("every move legal: yes"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("finishing order matches: yes"), std::string::npos) << replay.out;
  }
  auto unknown = Admin({"replay", "table-000000000000"});
  EXPECT_NE(unknown.exit_code, 0);
  EXPECT_NE(unknown.err.find("no table table-000000000000"), std::string::npos) << unknown.err;

  auto verify = RunProgram({BinDir() + "/ludo-verify", Record().string()});
  EXPECT_EQ(verify.exit_code, 0) << verify.out << verify.err;
  EXPECT_EQ(verify.out, "verified\n");
}

// A member whose connection drops and who comes back: the record says so, and the table still
// replays as legal and its dice verify.
TEST_F(TableRecords, AMemberWhoDroppedAndCameBackIsOnRecordAndTheTableReplays) {
  std::string first = Deal();
  testing::TablePlayer player({{"ann", &ann_}, {"bob", &bob_}}, {{"ann", 0}, {"bob", 3}}, room_, first);
  // False here means ten throws passed without a winner. The player keeps its board and turn, so
  // the second Play goes on from the same position.
  ASSERT_FALSE(player.Play(10));
  bob_.client.Disconnect();
  // Waiting until ann sees bob go makes sure the server has handled the drop before he logs in
  // again; otherwise the return could overtake it.
  ann_.Next(K::kUserExitRoom, [](const RealtimeEvent& e) { return e.user && e.user->name == "bob"; });
  TestClient bob_again;
  bob_again.ConnectTo(server_->port());
  ASSERT_TRUE(bob_again.client.Login("bob", tickets_["bob"], "LudoGame"));
  bob_again.Next(K::kLogin);
  bob_again.Next(K::kRoomJoin);  // the server seats it again by itself
  auto state = bob_again.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "TableState"; });
  EXPECT_EQ(state.params.GetText("commit").size(), 64u);
  // Only the connection changes. Without this the player would go on sending bob's throws through
  // the closed client.
  player.Replace("bob", &bob_again);
  ASSERT_TRUE(player.Play());
  bob_again.Next(K::kExtensionResponse, [](const RealtimeEvent& e) { return e.cmd == "FairDiceReveal"; });

  std::vector<std::string> comings;
  std::ifstream in(Record());
  for (std::string line; std::getline(in, line);) {
    nlohmann::json l = nlohmann::json::parse(line);
    if (l["event"] == "away" || l["event"] == "back") comings.push_back(l["event"].get<std::string>() + " " + l["member"].get<std::string>());
  }
  // The whole list is compared, so a missing, repeated or swapped line fails too.
  EXPECT_EQ(comings, (std::vector<std::string>{"away bob", "back bob"}));
  auto replay = Admin({"replay", room_name_});
  EXPECT_EQ(replay.exit_code, 0) << replay.out << replay.err;
  EXPECT_NE(replay.out.find("every move legal: yes"), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("finishing order matches: yes"), std::string::npos) << replay.out;
  auto verify = RunProgram({BinDir() + "/ludo-verify", Record().string()});
  EXPECT_EQ(verify.exit_code, 0) << verify.out << verify.err;
  EXPECT_EQ(verify.out, "verified\n");
}

TEST_F(TableRecords, WhatTheMembersWereToldSurvivesAKill) {
  std::string first = Deal();
  testing::TablePlayer player({{"ann", &ann_}, {"bob", &bob_}}, {{"ann", 0}, {"bob", 3}}, room_, first);
  ASSERT_FALSE(player.Play(30));
  server_->Kill();

  std::vector<nlohmann::json> lines;
  std::ifstream in(Record());
  // parse throws on broken JSON, so a last line cut short by the kill would fail the test as well.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["event"], "table");
  EXPECT_EQ(lines.front()["room"], room_name_);
  // Every throw a member heard is on record, in order.
  std::vector<int> heard, recorded;
  // ann is told bob's throws as well as her own, so her events alone give the table's sequence:
  // ann's 6 and 3, then bob's 4, give {6, 3, 4}.
  for (const RealtimeEvent& e : ann_.events) {
    if (e.kind == K::kExtensionResponse && e.cmd == "DiceNumber") heard.push_back(e.params.GetInt("DiceNum"));
  }
  for (const auto& line : lines) {
    if (line["event"] == "throw") recorded.push_back(line["value"].get<int>());
  }
  // Two empty lists would also be equal; Play(30) made thirty throws, so at least that many must
  // have been heard.
  ASSERT_GE(heard.size(), 30u);
  EXPECT_EQ(recorded, heard);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l["event"] == "fair-dice"; }));

  auto tables = Admin({"tables"});
  EXPECT_NE(tables.out.find("not ended"), std::string::npos) << tables.out;
  auto replay = Admin({"replay", room_name_});
  EXPECT_NE(replay.exit_code, 0) << replay.out;  // no finishing order: not a finished table
  EXPECT_NE(replay.out.find("every move legal: yes"), std::string::npos) << replay.out;
}

}  // namespace
}  // namespace ludo::online
