// Coming back to an online table on one device: the connection drops (or the app was restarted),
// the device logs in again with its ticket on a back-off, the server seats it again, and the table
// is redrawn from the server's "TableState". A fake game server in the process; the scene's frames
// and the wall clock both manual.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "client/match/player.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "client/match/waypoint.h"
#include "client/online/online_play.h"
#include "client/online/running_table.h"
#include "client/online/table_rejoin.h"
#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "client/realtime/zone_manager.h"
#include "client/shell/lobby.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/client_settings.h"
#include "platform/fake/fake_app_info.h"
#include "platform/fake/fake_realtime_client.h"
#include "platform/services.h"
#include "scenes/multiplayer/multiplayer_scene.h"

namespace ludo {
namespace {

constexpr char kRoom[] = "table-0000000000a1";
constexpr char kTicket[] = "v1.ticket-of-ann.mac";
constexpr char kPassword[] = "ann's password";

class RejoinSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process's own: ctest runs the tests of this suite side by side.
    std::string pattern = ::testing::TempDir() + "rejoin-scene-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    app = std::make_unique<FakeAppInfo>("test", folder);
    settings.tableGraceSeconds = 10;
    Services services;
    services.settings = &settings;
    services.app = app.get();
    saved = Services::Install(services);
    RunningTable::Unlock("ann", kPassword);  // as her login does
    saved_clock = TableRejoin::Clock();
    saved_wall = RunningTable::WallClock();
    TableRejoin::Clock() = [this] { return now; };
    RunningTable::WallClock() = [this] { return static_cast<std::int64_t>(1798000000 + now); };
    SFS::ResetState();
    SFS::SetClientFactory([this] { return std::make_unique<FakeRealtimeClient>(server); });
    UserData::username = "ann";
    UserData::tokenColor = TokenColor::YELLOW;
    UserData::totalPlayer = TotalPlayer::TWO;
    rt.runtime().scenes().Register("Lobby", [](Scene&) { GameObject::Create("Lobby"); });
    RegisterMultiplayerScenes(rt.runtime().scenes());
  }
  void TearDown() override {
    RunningTable::End();
    RunningTable::Lock();
    SFS::ResetState();
    SFS::SetClientFactory(nullptr);
    TableRejoin::Clock() = saved_clock;
    RunningTable::WallClock() = saved_wall;
    Services::Install(saved);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  online::TableSession Session() const {
    online::TableSession s;
    s.host = "127.0.0.1";
    s.port = 9933;
    s.zone = "LudoGame";
    s.member = "ann";
    s.ticket = kTicket;
    s.room = kRoom;
    s.tokenColor = static_cast<int>(TokenColor::YELLOW);
    s.seats = 2;
    return s;
  }

  // As the table setup and the dealt table leave it: logged in with the ticket, the scene built, the
  // table started and its first turn running.
  void PlayingTable() {
    RunningTable::Prepare(Session());
    RunningTable::Dealt(kRoom);
    SFS::Login("ann", kTicket, "LudoGame");
    rt.Step(3);
    ASSERT_TRUE(SFS::userLoggedIn);
    ZoneManager::gameRoom = kRoom;
    BuildMultiplayerScene();
    rt.Step(2);
    DataObject commit;
    commit.PutText("commit", "c0ffee");
    server.Push("FairDice", commit);
    Info();
    Turn("bob", 25);
    rt.Step(2);
  }
  void Info() {
    DataObject d;
    d.PutTextArray("username", {"ann", "bob"});
    d.PutIntArray("seatIndex", {1, 2});
    d.PutInt("totalPlayer", 2);
    server.Push("Info", d);
  }
  void Turn(const std::string& who, int seconds) {
    DataObject d;
    d.PutText("username", who);
    d.PutInt("turnTimer", seconds);
    server.Push("TurnStatus", d);
  }
  // This member (ann, seat 2) presses her dice and the server answers with `value`.
  void Roll(int value) {
    GameObject::Find("Multiplayer/Seats/Seat2/Panel/Dice")->GetComponent<Button>()->Click();
    DataObject d;
    d.PutText("username", "ann");
    d.PutInt("DiceNum", value);
    server.Push("DiceNumber", d);
  }
  // The server's winner list: bob first, then ann.
  void Winner() {
    DataObject d;
    d.PutTextArray("winnerName", {"bob", "ann"});
    d.PutIntArray("winnerCount", {1, 2});
    d.PutIntArray("colorIndex", {0, 3});
    server.Push("winner", d);
  }
  void State(std::vector<int> tokens) {
    DataObject d;
    d.PutTextArray("username", {"ann", "bob"});
    d.PutIntArray("tokens", std::move(tokens));
    server.Push("TableState", d);
  }
  // Frames while the wall clock moves on by `seconds`.
  void Wait(double seconds) {
    const double end = now + seconds;
    while (now < end) {
      now += 0.05;
      rt.Step();
    }
  }
  GameObject* Notice() { return GameObject::Find("Multiplayer/Reconnecting"); }
  Player* Seat(int s) { return GameObject::Find("Multiplayer/Seats/Seat" + std::to_string(s))->GetComponent<Player>(); }
  // The seat's dice, when shown; an unshown one counts as not pressable.
  bool DiceReady(int s) {
    GameObject* dice = GameObject::Find("Multiplayer/Seats/Seat" + std::to_string(s) + "/Panel/Dice");
    return dice && dice->GetComponent<Button>()->interactable;
  }
  // Whether the token stands on step `step` of its seat's path, hanging there.
  static ::testing::AssertionResult At(Player* seat, int token, int step) {
    Tokens* t = seat->tokens[static_cast<std::size_t>(token)];
    Transform* where = step < 0 ? t->startPoition : &seat->wayPoints[static_cast<std::size_t>(step)]->transform();
    if (t->step() != step) return ::testing::AssertionFailure() << "token " << token << " at step " << t->step();
    if (t->transform().parent() != where) return ::testing::AssertionFailure() << "token " << token << " hangs elsewhere";
    return ::testing::AssertionSuccess();
  }

  testing::TestRuntime rt;
  FakeRealtimeServer server;
  ClientSettings settings;
  std::string folder;
  std::unique_ptr<FakeAppInfo> app;
  Services saved;
  std::function<double()> saved_clock;
  std::function<std::int64_t()> saved_wall;
  double now = 1000;
};

TEST_F(RejoinSceneTest, ADroppedConnectionComesBackWithTheTicketAndTheTableIsRedrawnAsTheServerHasIt) {
  testing::LogCapture log;
  PlayingTable();
  ASSERT_TRUE(RunningTable::running());
  std::stringstream file;
  file << std::ifstream(folder + "/table-session").rdbuf();
  EXPECT_NE(file.str().find("room=" + std::string(kRoom)), std::string::npos);
  EXPECT_EQ(file.str().find(kTicket), std::string::npos);  // sealed
  EXPECT_EQ(Notice(), nullptr);

  server.joinAfterLogin = kRoom;  // the server seats a member back by itself
  server.connectOutcomes = {"connection refused", "connection refused"};
  const int connectsBefore = server.connects;
  server.Drop("unknown");
  rt.Step(2);
  ASSERT_NE(Notice(), nullptr);
  EXPECT_EQ(GameObject::Find("Multiplayer/Reconnecting/Text")->GetComponent<Text>()->text, "Reconnecting...");
  EXPECT_EQ(server.connects, connectsBefore + 1);  // at once, refused
  Wait(0.45);
  EXPECT_EQ(server.connects, connectsBefore + 1);  // waits out the back-off
  Wait(0.1);
  EXPECT_EQ(server.connects, connectsBefore + 2);  // refused again
  Wait(1.1);
  EXPECT_EQ(server.connects, connectsBefore + 3);
  ASSERT_FALSE(server.logins.empty());
  EXPECT_EQ(server.logins.back().user, "ann");
  EXPECT_EQ(server.logins.back().password, kTicket);
  EXPECT_EQ(server.logins.back().zone, "LudoGame");
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_TRUE(log.Has("back at the table " + std::string(kRoom)));

  // The server's redraw: Ann's token 1 on her 5th square, Bob's token 2 on his 20th, his token 3 home.
  Info();
  State({-1, 5, -1, -1, -1, -1, 20, 56});
  Turn("ann", 7);
  rt.Step(2);
  EXPECT_TRUE(At(Seat(2), 1, 5));
  EXPECT_TRUE(At(Seat(2), 0, -1));
  EXPECT_TRUE(At(Seat(0), 2, 20));
  EXPECT_TRUE(At(Seat(0), 3, 56));
  EXPECT_TRUE(Seat(0)->tokens[3]->home);
  EXPECT_TRUE(Seat(2)->tokens[1]->isOpen);
  // Her turn with the time it has left: her dice is ready, the ring runs out after 7 s.
  EXPECT_TRUE(DiceReady(2));
  rt.Advance(7.1);
  EXPECT_FALSE(DiceReady(2));

  // Play goes on: a 3 moves her only open token by itself from where the server put it.
  Turn("ann", 25);
  rt.Step();
  ASSERT_TRUE(DiceReady(2));
  Roll(3);
  EXPECT_EQ(server.commands.back(), "DiceNumber");
  rt.Step();
  rt.Advance(2.0);
  EXPECT_TRUE(At(Seat(2), 1, 8));

  Winner();
  rt.Step(2);
  EXPECT_NE(GameObject::Find("Multiplayer/ResultPopup/Panel"), nullptr);
  EXPECT_FALSE(RunningTable::current());
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
}

// The server's board wins over what this device is still showing: a token entering the board and a
// walk under way end where "TableState" puts them, not where their animation was going.
TEST_F(RejoinSceneTest, TheRedrawStopsWalksAndEntriesStillShowing) {
  PlayingTable();
  Turn("ann", 25);
  rt.Step();
  Roll(6);
  rt.Advance(1.2);
  Seat(2)->tokens[0]->tokenButton->Click();  // enters the board: its move to the entry square shows 0.4 s
  rt.Step();
  ASSERT_EQ(Seat(2)->tokens[0]->step(), 0);

  State({3, -1, -1, -1, -1, -1, -1, -1});
  rt.Step();
  EXPECT_TRUE(At(Seat(2), 0, 3));
  rt.Advance(1.0);
  EXPECT_TRUE(At(Seat(2), 0, 3));  // the entry's late hang did not move it back

  // A walk of four squares under way, then the server's board: it stops there, and its end sends nothing.
  Turn("ann", 25);
  rt.Step();
  Roll(4);
  rt.Advance(1.1);
  ASSERT_TRUE(Seat(2)->IsWalking());
  const std::size_t sent = server.variables.size();
  State({9, -1, -1, -1, -1, -1, -1, -1});
  rt.Step();
  EXPECT_FALSE(Seat(2)->IsWalking());
  rt.Advance(2.0);
  EXPECT_TRUE(At(Seat(2), 0, 9));
  EXPECT_EQ(server.variables.size(), sent);
}

// The member who stays sees the other's seat marked while that member is out of the room.
TEST_F(RejoinSceneTest, ASeatWhoseMemberIsOutOfTheRoomIsMarkedAwayUntilItComesBack) {
  PlayingTable();
  const auto room = [](std::vector<std::string> names) {
    RealtimeRoom r;
    r.id = 3;
    r.name = kRoom;
    for (std::size_t i = 0; i < names.size(); ++i) r.members.push_back({static_cast<int>(i + 1), names[i], false});
    return SFS::Room(r);
  };
  const auto away = [](int s) {
    return GameObject::Find("Multiplayer/Seats/Seat" + std::to_string(s) + "/Panel/Away") != nullptr;
  };
  SFS::RoomPlayersUpdated.Invoke(room({"ann", "bob"}));
  EXPECT_FALSE(away(0));
  SFS::RoomPlayersUpdated.Invoke(room({"ann"}));  // bob's connection dropped
  EXPECT_TRUE(away(0));
  EXPECT_FALSE(away(2));  // never the own seat
  EXPECT_FALSE(away(1));  // nobody sits there
  RealtimeRoom other = *room({"ann"});
  other.name = "The Lobby";
  SFS::RoomPlayersUpdated.Invoke(SFS::Room(other));  // another room says nothing of this table
  EXPECT_TRUE(away(0));
  SFS::RoomPlayersUpdated.Invoke(room({"ann", "bob"}));
  EXPECT_FALSE(away(0));

  // After the winner list, a member who leaves the room has left the finished table, not dropped.
  Winner();
  rt.Step(2);
  SFS::RoomPlayersUpdated.Invoke(room({"ann"}));
  EXPECT_FALSE(away(0));
}

// The ways out stay open without a connection: the table's exit while the device is trying to come
// back, and the popup's menu button when the connection dropped after the table ended.
TEST_F(RejoinSceneTest, LeavingWhileAwayOrAfterTheEndWithoutAConnectionReachesTheLobby) {
  InstallOnlinePlay();  // the popup's way out
  PlayingTable();
  for (int i = 0; i < 30; ++i) server.connectOutcomes.push_back("connection refused");
  server.Drop("unknown");
  rt.Step(2);
  ASSERT_NE(Notice(), nullptr);
  GameObject::Find("Multiplayer/TopBar/ExitButton")->GetComponent<Button>()->Click();
  GameObject::Find("Multiplayer/LeaveConfirm/Panel/LeaveButton")->GetComponent<Button>()->Click();
  rt.Step(2);
  EXPECT_NE(GameObject::Find("Lobby"), nullptr);
  EXPECT_FALSE(RunningTable::current());
  const int tries = server.connects;
  Wait(5);
  EXPECT_EQ(server.connects, tries);  // no more attempts from the lobby

  GameObject::Destroy(GameObject::Find("Lobby"));
  rt.Step();
  SFS::ResetState();
  server.connectOutcomes.clear();
  PlayingTable();
  Winner();
  rt.Step(2);
  server.Drop("unknown");
  rt.Step(2);
  EXPECT_EQ(Notice(), nullptr);  // the table is over: nothing to come back to
  GameObject::Find("Multiplayer/ResultPopup/Panel/MenuButton")->GetComponent<Button>()->Click();
  rt.Step(2);
  EXPECT_NE(GameObject::Find("Lobby"), nullptr);
}

TEST_F(RejoinSceneTest, WithoutTheServerInTimeTheDeviceGivesUpAtTheEndOfTheGracePeriodAndGoesToTheLobby) {
  testing::LogCapture log;
  PlayingTable();
  for (int i = 0; i < 30; ++i) server.connectOutcomes.push_back("connection refused");
  server.Drop("unknown");
  rt.Step();
  Wait(7.0);
  EXPECT_EQ(GameObject::Find("Multiplayer/Reconnecting/Text")->GetComponent<Text>()->text, "Reconnecting...");
  // Attempts at once and about 0.5, 1.5, 3.5, 5.5 and 7.5 s later (each failure seen a frame after
  // its attempt); none is due past the grace period.
  EXPECT_EQ(server.connects, 1 + 5);
  Wait(3.0);
  EXPECT_GE(server.connects, 1 + 5);
  EXPECT_LE(server.connects, 1 + 6);
  EXPECT_EQ(GameObject::Find("Multiplayer/Reconnecting/Text")->GetComponent<Text>()->text,
            "Could not get back to the table");
  EXPECT_TRUE(log.Has("not back at the table: the grace period is over (connection refused)"));
  EXPECT_FALSE(RunningTable::current());
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
  rt.Advance(2.1);
  EXPECT_NE(GameObject::Find("Lobby"), nullptr);
}

TEST_F(RejoinSceneTest, LossesThatAreNotOnesToComeBackFromStartNoAttempt) {
  struct Case {
    const char* reason;
    bool running;  // the table had started
    int attempts;
  };
  const Case cases[] = {
      {"logged in from another connection", true, 0},  // the member plays on from another device
      {"unknown", false, 0},                            // no running table (left, over, not started)
      {"unknown", true, 1},
  };
  for (const Case& c : cases) {
    PlayingTable();
    if (!c.running) RunningTable::End();
    const int before = server.connects;
    server.connectOutcomes = {"connection refused"};
    server.Drop(c.reason);
    rt.Step(2);
    EXPECT_EQ(server.connects - before, c.attempts) << c.reason;
    EXPECT_EQ(Notice() != nullptr, c.attempts > 0) << c.reason;
    GameObject::Destroy(GameObject::Find("Multiplayer"));
    rt.Step();
    SFS::ResetState();
    server.connectOutcomes.clear();
  }
}

TEST_F(RejoinSceneTest, ARefusedLoginEndsTheAttemptsAtOnce) {
  testing::LogCapture log;
  PlayingTable();
  server.loginError = "the ticket has expired";
  server.Drop("unknown");
  rt.Step(3);
  EXPECT_EQ(server.logins.size(), 2u);
  EXPECT_TRUE(log.Has("not back at the table: the server refused the login: the ticket has expired"));
  Wait(5);
  EXPECT_EQ(server.logins.size(), 2u);
}

TEST_F(RejoinSceneTest, AfterARestartTheLobbyTakesTheMemberBackToItsSavedTableWithinTheGracePeriod) {
  InstallOnlinePlay();
  online::TableSession saved_table = Session();
  saved_table.commit = "c0ffee";
  saved_table.startedAt = 1798000000 + 900;
  saved_table.aliveAt = 1798000000 + 995;  // 5 s before "now"
  // The key the app that was killed had: her password with a salt of its own.
  const online::TicketKey killed = *online::TicketKey::Derive(kPassword, online::TicketKey::NewSalt());
  const online::TicketKey otherPassword = *online::TicketKey::Derive("not her password", killed.salt());

  // Another member's table, one seen too long ago, one sealed with another password, and one of the
  // older format with a plain ticket are not taken up and are removed.
  struct Case {
    std::string member;
    std::int64_t alive;
    const online::TicketKey* key;
    bool plain;
  };
  for (const Case& c : {Case{"bob", 995, &killed, false}, Case{"ann", 985, &killed, false},
                        Case{"ann", 995, &otherPassword, false}, Case{"ann", 995, &killed, true}}) {
    testing::LogCapture log;
    online::TableSession other = saved_table;
    other.member = c.member;
    other.aliveAt = 1798000000 + c.alive;
    if (c.plain) {
      std::ofstream(folder + "/table-session") << "host=127.0.0.1\nport=9933\nzone=LudoGame\nmember=ann\nticket="
                                               << kTicket << "\nroom=" << kRoom
                                               << "\ncommit=c0ffee\ntokenColor=3\nseats=2\nstartedAt=1798000900\n"
                                                  "aliveAt=1798000995\n";
    } else {
      ASSERT_TRUE(online::SaveTableSession(folder, other, *c.key, nullptr));
    }
    RunningTable::Unlock("ann", kPassword);  // logged in again, as the restarted app does
    Lobby::OnOpened()();
    rt.Step();
    EXPECT_FALSE(RunningTable::current()) << c.member << c.alive;
    EXPECT_FALSE(std::filesystem::exists(folder + "/table-session")) << c.member << c.alive;
    if (c.key == &otherPassword) {
      EXPECT_TRUE(log.Has("a saved table of ann whose ticket this login cannot open is removed"));
    }
    if (c.plain) {
      EXPECT_TRUE(log.Has("a saved table that cannot be read is removed (missing key 'sealedTicket')"));
    }
  }

  UserData::tokenColor = TokenColor::RED;  // the restarted app remembers nothing of the table
  UserData::totalPlayer = TotalPlayer::FOUR;
  ASSERT_TRUE(online::SaveTableSession(folder, saved_table, killed, nullptr));
  RunningTable::Unlock("ann", kPassword);
  server.joinAfterLogin = kRoom;
  Lobby::OnOpened()();
  rt.Step(4);
  ASSERT_NE(GameObject::Find("Multiplayer"), nullptr);
  ASSERT_FALSE(server.logins.empty());
  EXPECT_EQ(server.logins.back().password, kTicket);
  EXPECT_EQ(SFS::currentRoom()->name, kRoom);

  Info();
  State({10, -1, -1, 56, 3, -1, -1, -1});
  Turn("bob", 12);
  rt.Step(2);
  // Her colour and the two-seat layout come from the saved table: Ann yellow (Seat2), Bob opposite.
  EXPECT_TRUE(At(Seat(2), 0, 10));
  EXPECT_TRUE(At(Seat(2), 3, 56));
  EXPECT_TRUE(At(Seat(0), 0, 3));
  EXPECT_FALSE(DiceReady(2));
  EXPECT_TRUE(RunningTable::running());
  // Saved again with the key of this login, whose salt is the one the file had.
  RunningTable::Alive();
  now += 3;
  RunningTable::Alive();
  const std::optional<online::SavedTableSession> again = online::LoadTableSession(folder, nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->salt, killed.salt());
  EXPECT_EQ(online::OpenTableSession(*again, killed)->ticket, kTicket);
}

TEST_F(RejoinSceneTest, WithoutALoginWithAPasswordTheTableIsKeptInMemoryOnly) {
  RunningTable::Lock();
  testing::LogCapture log;
  PlayingTable();
  ASSERT_TRUE(RunningTable::running());
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
  EXPECT_TRUE(log.Has("the running table is kept in memory only: no login with a password in this run"));
  // Coming back within the run still works, from memory.
  server.joinAfterLogin = kRoom;
  server.Drop("unknown");
  rt.Step(3);
  ASSERT_GE(server.logins.size(), 2u);
  EXPECT_EQ(server.logins.back().password, kTicket);
  EXPECT_TRUE(RunningTable::running());
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
}

}  // namespace
}  // namespace ludo
