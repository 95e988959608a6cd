// The Ludo zone end to end: the real server on loopback with the `ludo` extension, members logging
// in with tickets, tables dealt, turns timed on a manual clock, and every cheat a member's own
// connection can try refused without disturbing anyone else's table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>

#include "common/fair_dice.h"
#include "common/ticket.h"
#include "rules/table.h"
#include "server/game/ludo/ludo_extension.h"
#include "server/game/ludo/record_replay.h"
#include "server/game/ludo/tests/scripted_dice.h"
#include "server/game/ludo/tests/table_player.h"
#include "server/game/tests/test_client.h"
#include "server/game/tests/test_server.h"

namespace ludo::online {
namespace {

using game::testing::TestClient;
using game::testing::TestServer;
using testing::ScriptedDice;
using K = RealtimeEventKind;
using namespace std::chrono_literals;

constexpr const char* kTicketSecret = "9d1f0c6b5a4e3d2c1b0a9f8e7d6c5b4a3f2e1d0c9b8a7f6e5d4c3b2a1f0e9d8c";

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string Ticket(const std::string& member, const std::string& pool = "Starter", std::int64_t lifetime = 600) {
  return IssueTicket(kTicketSecret, {member, pool, Now() + lifetime}).value();
}

// The reports the extension hands over, kept for the test thread.
struct Reports {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<TableReport> list;

  // The first report of a finished table ("over"); a dealt table's notice comes before it.
  TableReport WaitForOver() {
    std::unique_lock lock(mutex);
    auto over = [&] {
      return std::find_if(list.begin(), list.end(), [](const TableReport& r) { return r.state == "over"; });
    };
    EXPECT_TRUE(arrived.wait_for(lock, 15s, [&] { return over() != list.end(); })) << "no table report";
    return over() == list.end() ? TableReport{} : *over();
  }
};

class RecordingReporter final : public TableReporter {
 public:
  explicit RecordingReporter(std::shared_ptr<Reports> reports) : reports_(std::move(reports)) {}
  void Report(TableReport report) override {
    std::lock_guard lock(reports_->mutex);
    reports_->list.push_back(std::move(report));
    reports_->arrived.notify_all();
  }

 private:
  std::shared_ptr<Reports> reports_;
};

auto Cmd(const std::string& name) {
  return [name](const RealtimeEvent& e) { return e.cmd == name; };
}

class LudoZone : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ludo-zone-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    std::ofstream(dir_ + "/ticket_secret") << kTicketSecret << "\n";
    game::GameConfig config = game::testing::TestConfig();
    config.zones[0].extension = "ludo";
    config.settings.Set("ticket_secret_file", dir_ + "/ticket_secret");
    config.settings.Set("record_dir", dir_ + "/records");
    // Whole tables are played as fast as loopback allows: far above a phone's request rate.
    config.requests_per_second = config.request_burst = 1000000;
    auto reports = reports_;
    ScriptedDice** dice_slot = &dice_;
    bool scripted = scripted_throws_;
    auto ticket_clock = ticket_clock_;
    game::ExtensionRegistry registry{{"ludo", [reports, dice_slot, scripted, ticket_clock] {
                                        LudoDependencies deps;
                                        deps.now_seconds = [ticket_clock] { return Now() + ticket_clock->load(); };
                                        auto dice = std::make_unique<ScriptedDice>();
                                        *dice_slot = dice.get();
                                        if (scripted) deps.throws = testing::ThrowsFrom(*dice);
                                        // The same table every run (one with captures): a fixed server seed.
                                        else deps.new_seed = [] {
                                          fair::Seed seed = testing::CountingSeed();
                                          seed[0] = 1;
                                          return seed;
                                        };
                                        deps.dice = std::move(dice);
                                        deps.make_reporter = [reports](const LudoSettings&) {
                                          return std::make_unique<RecordingReporter>(reports);
                                        };
                                        return MakeLudoExtension(std::move(deps));
                                      }}};
    server_ = std::make_unique<TestServer>(config, registry, true);
    ASSERT_TRUE(server_->started());
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  int port() const { return server_->port(); }

  void Login(TestClient& c, const std::string& name, const std::string& pool = "Starter") {
    c.ConnectTo(port());
    tickets_[name] = Ticket(name, pool);
    ASSERT_TRUE(c.client.Login(name, tickets_[name], "LudoGame"));
    c.Next(K::kLogin);
  }

  // JoinTable for `seats`; returns the room name the server answered.
  std::string AskTable(TestClient& c, int seats) {
    DataObject ask;
    ask.PutInt("totalPlayer", seats);
    ask.PutText("pool", "Starter");
    EXPECT_TRUE(c.client.SendExtensionRequest("JoinTable", ask, -1));
    auto answer = c.Next(K::kExtensionResponse, Cmd("JoinTable"));
    EXPECT_TRUE(answer.params.GetBool("status")) << answer.params.GetText("message");
    return answer.params.GetText("gamename");
  }

  // Members logged in, queued and in the room of one table; the first turn goes to the seat at
  // `first` in the board's turn order. Returns the room id.
  int DealTable(std::vector<TestClient*> members, std::vector<std::string> names, int first = 0) {
    std::string room;
    for (std::size_t i = 0; i < members.size(); ++i) {
      Login(*members[i], names[i]);
      std::string r = AskTable(*members[i], static_cast<int>(members.size()));
      if (i == 0) room = r;
      EXPECT_EQ(r, room);
    }
    dice_->Add({first});
    int id = -1;
    for (TestClient* m : members) id = m->Join(room, true);
    for (std::size_t i = 0; i < members.size(); ++i) {
      members[i]->Next(K::kExtensionResponse, Cmd("FairDice"));
      DataObject seed;
      seed.PutText("seed", "seed of " + names[i]);
      EXPECT_TRUE(members[i]->client.SendExtensionRequest("ClientSeed", seed, id));
    }
    for (TestClient* m : members) m->Next(K::kExtensionResponse, Cmd("TurnStatus"));
    return id;
  }

  void Throw(TestClient& c, int room) { ASSERT_TRUE(c.client.SendExtensionRequest("DiceNumber", {}, room)); }
  void MoveVar(TestClient& c, int token, const std::string& seat) {
    DataObject vars;
    vars.PutInt("Token", token);
    vars.PutText("user", seat);
    ASSERT_TRUE(c.client.SetUserVariables(vars));
  }
  void Flag(TestClient& c, const std::string& name) {
    DataObject vars;
    vars.PutBool(name, true);
    ASSERT_TRUE(c.client.SetUserVariables(vars));
  }
  // The last "Info" the client has received so far.
  static RealtimeEvent LastInfo(TestClient& c) {
    for (auto it = c.events.rbegin(); it != c.events.rend(); ++it) {
      if (it->kind == K::kExtensionResponse && it->cmd == "Info") return *it;
    }
    ADD_FAILURE() << "no Info received";
    return {};
  }
  std::string NextTurn(TestClient& c) { return c.Next(K::kExtensionResponse, Cmd("TurnStatus")).params.GetText("username"); }
  std::string NextDice(TestClient& c) {
    auto e = c.Next(K::kExtensionResponse, Cmd("DiceNumber"));
    return e.params.GetText("username") + ":" + std::to_string(e.params.GetInt("DiceNum"));
  }

  std::map<std::string, std::string> tickets_;  // the last ticket each member logged in with
  bool scripted_throws_ = true;  // tests of other decisions script the throws; see FairZone
  // Seconds the server's ticket clock runs ahead of the system clock.
  std::shared_ptr<std::atomic<std::int64_t>> ticket_clock_ = std::make_shared<std::atomic<std::int64_t>>(0);
  std::string dir_;
  std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
  ScriptedDice* dice_ = nullptr;
  std::unique_ptr<TestServer> server_;
};

TEST_F(LudoZone, LoginsNeedAValidTicketForTheName) {
  std::string foreign = IssueTicket("another secret", {"ann", "Starter", Now() + 600}).value();
  struct Case {
    std::string password, error;
  } cases[] = {
      {"", "a ticket from the account server is needed to play online"},
      {"hunter2", "the ticket is not valid"},
      {foreign, "the ticket is not valid"},
      {Ticket("bob"), "the ticket belongs to another member"},
      {Ticket("ann", "Starter", -5), "the ticket has expired"},
  };
  TestClient ann;
  ann.ConnectTo(port());
  for (const Case& c : cases) {
    ASSERT_TRUE(ann.client.Login("ann", c.password, "LudoGame"));
    EXPECT_EQ(ann.Next(K::kLoginError).error_message, c.error);
    EXPECT_TRUE(ann.client.IsConnected());
  }
  ASSERT_TRUE(ann.client.Login("ann", Ticket("ann"), "LudoGame"));
  EXPECT_EQ(ann.Next(K::kLogin).zone, "LudoGame");
}

TEST_F(LudoZone, AWaitThatRunsOutHandsTheMemberToComputerSeats) {
  TestClient ann, cid;
  Login(ann, "ann");
  DataObject bad;
  bad.PutInt("totalPlayer", 3);
  ASSERT_TRUE(ann.client.SendExtensionRequest("JoinTable", bad, -1));
  auto refused = ann.Next(K::kExtensionResponse, Cmd("JoinTable"));
  EXPECT_FALSE(refused.params.GetBool("status", true));
  EXPECT_EQ(refused.params.GetText("message"), "totalPlayer must be 2 or 4");

  std::string room = AskTable(ann, 2);
  EXPECT_EQ(room.rfind("table-", 0), 0u);
  EXPECT_EQ(room.find(' '), std::string::npos);
  EXPECT_EQ(ann.Next(K::kExtensionResponse, Cmd("WaitCounter")).params.GetInt("Count"), 30);
  EXPECT_EQ(AskTable(ann, 2), room);  // asking again: the same table
  ann.Join(room, true);
  // Only the members dealt to a table may join its room.
  Login(cid, "cid");
  ASSERT_TRUE(cid.client.JoinRoom(room, "", -1, true));
  EXPECT_EQ(cid.Next(K::kRoomJoinError).error_message, "room " + room + " is dealt to other members");

  server_->Advance(1s);
  EXPECT_EQ(ann.Next(K::kExtensionResponse, Cmd("WaitCounter")).params.GetInt("Count"), 29);
  server_->Advance(28s);
  for (int count = 28; count >= 1; --count) {
    EXPECT_EQ(ann.Next(K::kExtensionResponse, Cmd("WaitCounter")).params.GetInt("Count"), count);
  }
  server_->Advance(1s);
  auto playcom = ann.Next(K::kExtensionResponse, Cmd("PlayCom"));
  EXPECT_TRUE(playcom.params.GetBool("status"));
  // The hand-over: the member leaves the room, which then goes.
  ASSERT_TRUE(ann.client.LeaveRoom(ann.client.LastJoinedRoom()->id));
  ann.Next(K::kUserExitRoom);
  ASSERT_TRUE(ann.client.JoinRoom(room, "", -1, true));
  EXPECT_EQ(ann.Next(K::kRoomJoinError).error_message, "room " + room + " does not exist");
  // The next JoinTable opens a new table.
  EXPECT_NE(AskTable(ann, 2), room);
}

TEST_F(LudoZone, SeatIndexesMatchEachDevice) {
  TestClient ann, bob;
  DealTable({&ann, &bob}, {"ann", "bob"});
  auto info_ann = LastInfo(ann);
  auto info_bob = LastInfo(bob);
  EXPECT_EQ(info_ann.params.GetTextArray("username"), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(info_ann.params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(info_bob.params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(info_bob.params.GetInt("totalPlayer"), 2);

  TestClient m[4];
  std::vector<TestClient*> four = {&m[0], &m[1], &m[2], &m[3]};
  DealTable(four, {"p1", "p2", "p3", "p4"});
  for (TestClient* c : four) {
    auto info = LastInfo(*c);
    EXPECT_EQ(info.params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(info.params.GetInt("totalPlayer"), 4);
  }
  // The turn goes clockwise: RED, GREEN, YELLOW, BLUE are seat indexes 1, 3, 4, 2.
  std::vector<std::string> turns;
  for (int i = 0; i < 4; ++i) {
    server_->Advance(25s);
    turns.push_back(NextTurn(m[0]));
  }
  EXPECT_EQ(turns, (std::vector<std::string>{"p3", "p4", "p2", "p1"}));

  // p2 leaves the room: it has left the table (the others hear a new "Info") and may sit at a new one.
  std::string table = m[1].client.LastJoinedRoom()->name;
  ASSERT_TRUE(m[1].client.LeaveRoom(m[1].client.LastJoinedRoom()->id));
  auto after = m[0].Next(K::kExtensionResponse, Cmd("Info"));
  EXPECT_EQ(after.params.GetTextArray("username"), (std::vector<std::string>{"p1", "p3", "p4"}));
  EXPECT_EQ(after.params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_NE(AskTable(m[1], 4), table);
  server_->Advance(25s);
  EXPECT_EQ(NextTurn(m[0]), "p3");  // p1's turn ran out; p2's seat is skipped from now on
}

TEST_F(LudoZone, CheatsAreRefusedAndTheOtherTablePlaysOn) {
  TestClient ann, bob, cid, dee;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  int other = DealTable({&cid, &dee}, {"cid", "dee"});

  Throw(bob, room);  // out of turn
  dice_->Add({3});
  Throw(ann, room);
  EXPECT_EQ(NextDice(bob), "ann:3");
  EXPECT_EQ(NextDice(ann), "ann:3");
  Throw(ann, room);   // a second throw in the same turn
  ASSERT_TRUE(ann.client.SendExtensionRequest("DiceNumber", {}, other));  // another table's room
  MoveVar(ann, 0, "ann");  // a 3 cannot bring a token out
  MoveVar(ann, 0, "bob");  // another seat's token
  DataObject wrong_kind;   // "Token" as a text
  wrong_kind.PutText("Token", "0");
  wrong_kind.PutText("user", "ann");
  ASSERT_TRUE(ann.client.SetUserVariables(wrong_kind));
  Flag(ann, "turnOver");
  // bob hears the turn end, and none of the refused moves before it.
  auto first = bob.Next(K::kUserVariablesUpdate);
  EXPECT_EQ(first.changed_vars, (std::vector<std::string>{"turnOver"}));
  EXPECT_FALSE(first.user->HasVariable("Token"));
  EXPECT_EQ(NextTurn(bob), "bob");
  EXPECT_EQ(NextTurn(ann), "bob");

  dice_->Add({6});
  Throw(bob, room);
  EXPECT_EQ(NextDice(ann), "bob:6");  // ann's second throw produced nothing
  MoveVar(ann, 1, "ann");  // out of turn
  MoveVar(bob, 1, "bob");  // legal: a six brings token 1 out
  auto move = ann.Next(K::kUserVariablesUpdate);
  EXPECT_EQ(move.changed_vars, (std::vector<std::string>{"Token", "user"}));
  EXPECT_EQ(move.user->GetVariable("Token")->ToText(), "1");
  MoveVar(bob, 1, "bob");  // the same move broadcast again
  Flag(ann, "turnOver");   // not ann's turn: ignored
  auto heard = bob.Next(K::kUserVariablesUpdate);
  EXPECT_EQ(heard.changed_vars, (std::vector<std::string>{"turnOver"}));  // ann's out-of-turn move was not told
  Flag(bob, "RestartTurn");
  EXPECT_EQ(ann.Next(K::kUserVariablesUpdate).changed_vars, (std::vector<std::string>{"RestartTurn"}));
  EXPECT_EQ(NextTurn(ann), "bob");  // the six: bob again; ann's turnOver changed nothing
  // The turn clock: bob does not throw, the turn passes.
  server_->Advance(25s);
  EXPECT_EQ(NextTurn(ann), "ann");

  // The other table was never disturbed: its first member still holds its first turn's clock,
  // and it plays on.
  EXPECT_EQ(NextTurn(cid), "dee");  // cid's turn ran out in the same 25 s
  dice_->Add({5});
  Throw(dee, other);
  EXPECT_EQ(NextDice(cid), "dee:5");
  for (const RealtimeEvent& e : ann.events) {
    if (e.kind == K::kExtensionResponse && e.room) {
      EXPECT_EQ(e.room->id, room) << e.cmd;
    }
  }
}

TEST_F(LudoZone, ThreeMissedTurnsLoseAndTheTableIsReported) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  std::string table = bob.client.LastJoinedRoom()->name;
  TestClient cid;
  Login(cid, "cid");
  for (int i = 0; i < 4; ++i) {
    server_->Advance(25s);
    NextTurn(bob);
  }
  server_->Advance(25s);  // ann's third miss
  auto winner = bob.Next(K::kExtensionResponse, Cmd("winner"));
  EXPECT_EQ(winner.params.GetTextArray("winnerName"), (std::vector<std::string>{"bob", "ann"}));
  EXPECT_EQ(winner.params.GetIntArray("winnerCount"), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(winner.params.GetIntArray("colorIndex"), (std::vector<std::int32_t>{3, 0}));
  EXPECT_EQ(winner.room->id, room);
  ann.Next(K::kExtensionResponse, Cmd("winner"));
  ASSERT_TRUE(cid.client.JoinRoom(table, "", -1, true));
  EXPECT_EQ(cid.Next(K::kRoomJoinError).error_message, "room " + table + " is closed");
  TableReport report = reports_->WaitForOver();
  {
    std::lock_guard lock(reports_->mutex);
    ASSERT_FALSE(reports_->list.empty());
    EXPECT_EQ(reports_->list.front().state, "dealt");  // the table was announced when it filled
    EXPECT_EQ(reports_->list.front().members, (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(reports_->list.front().table, report.table);
  }
  // Reported under the table's own id (room names come again), which names its record.
  EXPECT_NE(report.table, table);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + "/records/" + report.table + ".jsonl")) << report.table;
  EXPECT_EQ(report.pool, "Starter");
  EXPECT_EQ(report.members, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(report.order, (std::vector<std::string>{"bob", "ann"}));
  // The finished table is gone: a new JoinTable deals a new one; the old room goes at the latest
  // after the grace time.
  EXPECT_NE(AskTable(bob, 2), table);
  server_->Advance(20s);
  bob.Next(K::kUserExitRoom, [&](const RealtimeEvent& e) { return e.room && e.room->id == room; });
}

TEST_F(LudoZone, ALostConnectionKeepsTheSeatForTheGraceTime) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  std::string table = ann.client.LastJoinedRoom()->name;
  // bob's phone comes back on a new connection: the ticket takes the name over, the seat is kept.
  TestClient bob_again;
  Login(bob_again, "bob");
  bob.Next(K::kConnectionLost);
  bob_again.Join(table, true);
  EXPECT_EQ(NextTurn(bob_again), "ann");
  EXPECT_EQ(LastInfo(bob_again).params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{2, 1}));
  server_->Advance(25s);  // the grace timer was cancelled: bob is still at the table
  EXPECT_EQ(NextTurn(ann), "bob");
  dice_->Add({2});
  Throw(bob_again, bob_again.client.LastJoinedRoom()->id);
  EXPECT_EQ(NextDice(ann), "bob:2");

  // ann goes and does not come back.
  ann.client.Disconnect();
  ann.Next(K::kConnectionLost);
  bob_again.Next(K::kUserExitRoom, [](const RealtimeEvent& e) { return e.user && e.user->name == "ann"; });
  server_->Advance(20s);
  auto winner = bob_again.Next(K::kExtensionResponse, Cmd("winner"));
  EXPECT_EQ(winner.params.GetTextArray("winnerName"), (std::vector<std::string>{"bob", "ann"}));
  EXPECT_EQ(reports_->WaitForOver().order, (std::vector<std::string>{"bob", "ann"}));
  (void)room;
}

TEST_F(LudoZone, AFaultInOneTableClosesOnlyThatTable) {
  TestClient ann, bob, cid, dee;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  int other = DealTable({&cid, &dee}, {"cid", "dee"});
  dice_->Add({ScriptedDice::kThrow});
  Throw(ann, room);
  // The table is closed: ann is free to be dealt a new one (which also shows the throw was served).
  EXPECT_NE(AskTable(ann, 2), ann.client.LastJoinedRoom()->name);
  server_->Advance(20s);  // the closed table's room goes after the grace time
  ann.Next(K::kUserExitRoom, [&](const RealtimeEvent& e) { return e.room && e.room->id == room; });
  dice_->Add({4});
  Throw(cid, other);
  EXPECT_EQ(NextDice(dee), "cid:4");
  std::lock_guard lock(reports_->mutex);
  for (const TableReport& r : reports_->list) EXPECT_EQ(r.state, "dealt") << r.table;  // a closed table has no result
}

// The zone as a real server runs it: every throw derived from the committed seed and the members'
// seeds, so a member's check of the reveal against what its device saw holds, and a throw shown
// differently is caught.
class FairZone : public LudoZone {
 protected:
  void SetUp() override {
    scripted_throws_ = false;
    LudoZone::SetUp();
  }
};

// What a member's device saw of the table's dice, from the commitment to the reveal.
struct SeenTable {
  std::string commit, server_seed;
  std::vector<fair::MemberSeed> seeds;
  std::vector<fair::SeenEvent> events;
};

SeenTable SeenBy(const TestClient& c) {
  SeenTable out;
  for (const RealtimeEvent& e : c.events) {
    if (e.kind != K::kExtensionResponse) continue;
    if (e.cmd == "FairDice") out.commit = e.params.GetText("commit");
    if (e.cmd == "TurnStatus") out.events.push_back({fair::SeenEvent::Kind::Turn, e.params.GetText("username"), 0});
    if (e.cmd == "DiceNumber") {
      out.events.push_back({fair::SeenEvent::Kind::Throw, e.params.GetText("username"), e.params.GetInt("DiceNum")});
    }
    if (e.cmd == "FairDiceReveal") {
      out.server_seed = e.params.GetText("serverSeed");
      for (const std::string& s : e.params.GetTextArray("seeds")) out.seeds.push_back(*fair::ParseMemberSeed(s));
    }
  }
  return out;
}

TEST_F(FairZone, AWholeTableOnTheServersDiceVerifies) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});  // first turn: RED, ann
  testing::TablePlayer player({{"ann", &ann}, {"bob", &bob}}, {{"ann", 0}, {"bob", 3}}, room, "ann");
  ASSERT_TRUE(player.Play());
  auto reveal = bob.Next(K::kExtensionResponse, Cmd("FairDiceReveal"));
  EXPECT_EQ(reveal.params.GetTextArray("seeds"), (std::vector<std::string>{"ann=seed of ann", "bob=seed of bob"}));
  ann.Next(K::kExtensionResponse, Cmd("FairDiceReveal"));
  for (TestClient* c : {&ann, &bob}) {
    SeenTable seen = SeenBy(*c);
    ASSERT_EQ(seen.commit.size(), 64u);
    fair::Verdict verdict = fair::VerifyTable(seen.commit, seen.server_seed, seen.seeds, seen.events);
    EXPECT_TRUE(verdict.verified) << verdict.reason;
    // A server that showed one throw differently would be caught.
    for (fair::SeenEvent& e : seen.events) {
      if (e.kind == fair::SeenEvent::Kind::Throw) {
        e.value = e.value % 6 + 1;
        break;
      }
    }
    EXPECT_FALSE(fair::VerifyTable(seen.commit, seen.server_seed, seen.seeds, seen.events).verified);
  }

  // The table's record replays on the rules' board; a record changed in any of these ways does not.
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(dir_ + "/records")) files.push_back(f.path());
  ASSERT_EQ(files.size(), 1u);
  std::vector<nlohmann::json> lines;
  std::ifstream in(files[0]);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ReplayVerdict verdict = ReplayRecord(lines);
  EXPECT_TRUE(verdict.ok()) << verdict.reason;
  EXPECT_GT(verdict.moves, 20);
  auto first = [&](const char* event) {
    return std::find_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) { return l["event"] == event; });
  };
  ASSERT_NE(first("capture"), lines.end()) << "a whole table without a capture: change the fixed seed";
  struct Change {
    const char* what;
    std::function<void(std::vector<nlohmann::json>&)> apply;
  };
  std::vector<Change> changes = {
      {"a capture left out", [&](std::vector<nlohmann::json>& l) { l.erase(l.begin() + (first("capture") - lines.begin())); }},
      {"a throw by the member whose turn it is not", [&](std::vector<nlohmann::json>& l) {
         auto& t = l[static_cast<std::size_t>(first("throw") - lines.begin())];
         t["member"] = t["member"] == "ann" ? "bob" : "ann";
       }},
      {"a move to another square", [&](std::vector<nlohmann::json>& l) { l[static_cast<std::size_t>(first("move") - lines.begin())]["to"] = 7; }},
      {"the order turned round", [&](std::vector<nlohmann::json>& l) {
         auto& o = l[static_cast<std::size_t>(first("order") - lines.begin())]["order"];
         std::reverse(o.begin(), o.end());
       }},
      {"the end cut off", [&](std::vector<nlohmann::json>& l) { l.resize(l.size() / 2); }},
  };
  for (const Change& change : changes) {
    std::vector<nlohmann::json> changed = lines;
    change.apply(changed);
    ReplayVerdict v = ReplayRecord(changed);
    EXPECT_FALSE(v.ok()) << change.what;
    EXPECT_FALSE(v.reason.empty()) << change.what;
  }
}

// A member whose connection drops comes back on a new one within the grace time: the server puts it
// into its table's room by itself and tells that device the table as it stands; the other member
// sees it leave and return and nothing else; the table is played to its end.
TEST_F(FairZone, AMemberWhoseConnectionDropsComesBackAndFinishesTheTable) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  testing::TablePlayer player({{"ann", &ann}, {"bob", &bob}}, {{"ann", 0}, {"bob", 3}}, room, "ann");
  ASSERT_FALSE(player.Play(12));
  bob.client.Disconnect();
  ann.Next(K::kUserExitRoom, [](const RealtimeEvent& e) { return e.user && e.user->name == "bob"; });
  std::size_t ann_seen = ann.events.size();

  TestClient bob_again;
  Login(bob_again, "bob");
  server_->Advance(0s);  // the server puts it back right after the login (a timer of no delay)
  auto join = bob_again.Next(K::kRoomJoin);  // not asked for
  ASSERT_TRUE(join.room);
  EXPECT_EQ(join.room->id, room);
  auto info = bob_again.Next(K::kExtensionResponse, Cmd("Info"));
  EXPECT_EQ(info.params.GetTextArray("username"), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(info.params.GetIntArray("seatIndex"), (std::vector<std::int32_t>{2, 1}));
  auto state = bob_again.Next(K::kExtensionResponse, Cmd("TableState"));
  EXPECT_EQ(state.params.GetTextArray("username"), (std::vector<std::string>{"ann", "bob"}));
  std::vector<std::int32_t> tokens;
  for (int colour : {0, 3}) {
    for (int token = 0; token < rules::kTokens; ++token) tokens.push_back(player.board().Step(colour, token));
  }
  EXPECT_EQ(state.params.GetIntArray("tokens"), tokens);
  auto turn = bob_again.Next(K::kExtensionResponse, Cmd("TurnStatus"));
  EXPECT_EQ(turn.params.GetText("username"), player.turn());
  EXPECT_GE(turn.params.GetInt("turnTimer"), 1);
  EXPECT_LE(turn.params.GetInt("turnTimer"), 25);

  ann.Next(K::kUserEnterRoom, [](const RealtimeEvent& e) { return e.user && e.user->name == "bob"; });
  player.Replace("bob", &bob_again);
  ASSERT_TRUE(player.Play());
  // Between bob's leaving and the next throw, ann heard of bob's return only.
  for (std::size_t i = ann_seen; i < ann.events.size(); ++i) {
    const RealtimeEvent& e = ann.events[i];
    if (e.kind != K::kExtensionResponse) continue;
    EXPECT_TRUE(e.cmd == "DiceNumber") << "ann heard " << e.cmd << " before the next throw";
    break;
  }
  auto reveal = bob_again.Next(K::kExtensionResponse, Cmd("FairDiceReveal"));
  EXPECT_EQ(reveal.params.GetTextArray("seeds").size(), 2u);
}

// A member away while the turn's member throws a six comes back in the middle of that turn. Its
// "TableState" says where the dice stand (the commitment, the number of the next throw, the sixes
// of the running turn), so the check of the throws it sees from there on holds. The ticket it sat
// down with lets it back after the ticket's expiry for as long as it holds the seat, and no longer.
// The record shows it going and coming back, and still replays.
TEST_F(FairZone, AMemberBackInATurnAfterASixIsToldWhereTheDiceStand) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  std::map<std::string, TestClient*> device = {{"ann", &ann}, {"bob", &bob}};
  testing::TablePlayer player(device, {{"ann", 0}, {"bob", 3}}, room, "ann");
  fair::Seed seed = testing::CountingSeed();
  seed[0] = 1;  // the fixture's server seed
  // The server's dice as the members' seeds make them, to find a turn whose next throw is a six.
  fair::TableDice mirror(seed, {{"ann", "seed of ann"}, {"bob", "seed of bob"}});
  std::size_t mirrored = 0;
  auto follow = [&] {
    for (; mirrored < ann.events.size(); ++mirrored) {
      const RealtimeEvent& e = ann.events[mirrored];
      if (e.kind != K::kExtensionResponse) continue;
      if (e.cmd == "TurnStatus") mirror.StartTurn(e.params.GetText("username"));
      if (e.cmd == "DiceNumber") {
        EXPECT_EQ(mirror.Throw(), e.params.GetInt("DiceNum"));
      }
    }
  };
  for (int n = 0;; ++n) {
    ASSERT_LT(n, 200) << "no six in the first 200 throws";
    follow();
    fair::TableDice ahead = mirror;
    if (n >= 6 && ahead.Throw() == 6) break;
    ASSERT_FALSE(player.Play(1));
  }
  const std::string holder = player.turn();
  const std::string away = holder == "ann" ? "bob" : "ann";
  // The device about to drop has heard everything up to the running turn.
  auto turns = [](const TestClient& c) {
    return std::count_if(c.events.begin(), c.events.end(), [](const RealtimeEvent& e) { return e.cmd == "TurnStatus"; });
  };
  for (auto until = std::chrono::steady_clock::now() + 15s; turns(*device[away]) < turns(*device[holder]);) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << away << " did not hear the running turn";
    TestClient::PollAll();
  }
  device[away]->client.Disconnect();
  device[holder]->Next(K::kUserExitRoom, [&](const RealtimeEvent& e) { return e.user && e.user->name == away; });
  ASSERT_FALSE(player.Play(1));  // the six, while `away` is away
  ASSERT_EQ(player.turn(), holder) << "the six did not give another throw";

  // What the member that stayed saw: every throw so far, and the sixes of the running turn.
  int throws = 0, sixes = 0;
  for (const RealtimeEvent& e : device[holder]->events) {
    if (e.kind != K::kExtensionResponse) continue;
    if (e.cmd == "TurnStatus" && e.params.GetText("username") != holder) sixes = 0;
    if (e.cmd == "DiceNumber") {
      ++throws;
      if (e.params.GetInt("DiceNum") == 6) ++sixes;
    }
  }
  ASSERT_GE(sixes, 1);
  ASSERT_LE(sixes, 2);

  ticket_clock_->store(700);  // every ticket of this test has expired
  TestClient other_ticket;
  other_ticket.ConnectTo(port());
  ASSERT_TRUE(other_ticket.client.Login(away, Ticket(away, "Starter", 10), "LudoGame"));
  EXPECT_EQ(other_ticket.Next(K::kLoginError).error_message, "the ticket has expired");
  TestClient back;
  back.ConnectTo(port());
  ASSERT_TRUE(back.client.Login(away, tickets_[away], "LudoGame"));
  back.Next(K::kLogin);
  server_->Advance(0s);
  back.Next(K::kRoomJoin);
  auto state = back.Next(K::kExtensionResponse, Cmd("TableState"));
  const SeenTable before = SeenBy(*device[away]);
  EXPECT_EQ(state.params.GetText("commit"), before.commit);
  EXPECT_EQ(state.params.GetInt("throws", -1), throws);
  EXPECT_EQ(state.params.GetInt("turnSixes", -1), sixes);
  EXPECT_EQ(back.Next(K::kExtensionResponse, Cmd("TurnStatus")).params.GetText("username"), holder);

  player.Replace(away, &back);
  ASSERT_TRUE(player.Play());
  back.Next(K::kExtensionResponse, Cmd("FairDiceReveal"));
  device[holder]->Next(K::kExtensionResponse, Cmd("FairDiceReveal"));

  // The device that came back checks what it saw before and after, the throw it missed aside.
  SeenTable seen = before;
  fair::SeenEvent resume{fair::SeenEvent::Kind::Resume, {}, state.params.GetInt("turnSixes")};
  resume.next_throw = static_cast<std::uint64_t>(state.params.GetInt("throws"));
  resume.commitment = state.params.GetText("commit");
  seen.events.push_back(resume);
  const SeenTable after = SeenBy(back);
  seen.events.insert(seen.events.end(), after.events.begin(), after.events.end());
  fair::Verdict verdict = fair::VerifyTable(seen.commit, after.server_seed, after.seeds, seen.events);
  EXPECT_TRUE(verdict.verified) << verdict.reason;
  EXPECT_EQ(verdict.unseen, 1u);
  const SeenTable stayed = SeenBy(*device[holder]);
  verdict = fair::VerifyTable(stayed.commit, stayed.server_seed, stayed.seeds, stayed.events);
  EXPECT_TRUE(verdict.verified) << verdict.reason;
  EXPECT_EQ(verdict.unseen, 0u);

  // The table is over: its seat no longer stands in for the expired ticket.
  TestClient late;
  late.ConnectTo(port());
  ASSERT_TRUE(late.client.Login(away, tickets_[away], "LudoGame"));
  EXPECT_EQ(late.Next(K::kLoginError).error_message, "the ticket has expired");

  std::vector<nlohmann::json> lines;
  for (const auto& f : std::filesystem::directory_iterator(dir_ + "/records")) {
    std::ifstream in(f.path());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  }
  std::vector<std::string> comings;
  for (const nlohmann::json& l : lines) {
    if (l["event"] == "away" || l["event"] == "back") comings.push_back(l["event"].get<std::string>() + " " + l["member"].get<std::string>());
  }
  EXPECT_EQ(comings, (std::vector<std::string>{"away " + away, "back " + away}));
  ReplayVerdict replay = ReplayRecord(lines);
  EXPECT_TRUE(replay.ok()) << replay.reason;
}

// A table that ends because members left reveals its seed too; a seed sent late counts for nothing.
TEST_F(FairZone, ATableEndedByALeaverRevealsItsSeed) {
  TestClient ann, bob;
  int room = DealTable({&ann, &bob}, {"ann", "bob"});
  DataObject late;
  late.PutText("seed", "changed my mind");
  ASSERT_TRUE(ann.client.SendExtensionRequest("ClientSeed", late, room));
  Throw(ann, room);
  ann.Next(K::kExtensionResponse, Cmd("DiceNumber"));
  ASSERT_TRUE(ann.client.LeaveRoom(room));
  auto winner = bob.Next(K::kExtensionResponse, Cmd("winner"));
  EXPECT_EQ(winner.params.GetTextArray("winnerName"), (std::vector<std::string>{"bob", "ann"}));
  bob.Next(K::kExtensionResponse, Cmd("FairDiceReveal"));
  SeenTable seen = SeenBy(bob);
  EXPECT_EQ(seen.seeds.size(), 2u);
  EXPECT_EQ(seen.seeds[0].seed, "seed of ann");
  fair::Verdict verdict = fair::VerifyTable(seen.commit, seen.server_seed, seen.seeds, seen.events);
  EXPECT_TRUE(verdict.verified) << verdict.reason;
}

}  // namespace
}  // namespace ludo::online
