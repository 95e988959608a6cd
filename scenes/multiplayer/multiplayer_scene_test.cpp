// The online table on one device, fed the game server's commands and the other devices' variable
// updates directly: the wait panel, the seat layout, and which device moves and tells the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/match/player.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "client/online/sfs_event_handler.h"
#include "common/fair_dice.h"
#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "client/realtime/zone_manager.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/multiplayer/multiplayer_scene.h"

namespace ludo {
namespace {

// A realtime client that only records what this device sends.
class RecordingClient final : public RealtimeClient {
 public:
  std::vector<DataObject>* variables;
  std::vector<std::string>* commands;
  std::vector<DataObject>* payloads;
  RecordingClient(std::vector<DataObject>* v, std::vector<std::string>* c, std::vector<DataObject>* p)
      : variables(v), commands(c), payloads(p) {}
  void Connect(const std::string&, int) override {}
  void Disconnect() override {}
  bool IsConnected() const override { return true; }
  bool Login(const std::string&, const std::string&, const std::string&) override { return true; }
  bool Logout() override { return true; }
  bool JoinRoom(const std::string&, const std::string&, int, bool) override { return true; }
  bool LeaveRoom(int) override { return true; }
  bool SpectatorToPlayer(int) override { return true; }
  bool SendExtensionRequest(const std::string& cmd, const DataObject& data, int) override {
    commands->push_back(cmd);
    payloads->push_back(data);
    return true;
  }
  bool SetUserVariables(const DataObject& v) override {
    variables->push_back(v);
    return true;
  }
  bool SendPublicMessage(const std::string&, const DataObject&, int) override { return true; }
  std::string CurrentZone() const override { return "LudoGame"; }
  std::vector<RealtimeUser> Users() const override { return {}; }
  std::optional<RealtimeUser> MySelf() const override { return std::nullopt; }
  std::optional<RealtimeUser> FindUser(int) const override { return std::nullopt; }
  std::vector<RealtimeRoom> JoinedRooms() const override { return {}; }
  std::optional<RealtimeRoom> LastJoinedRoom() const override { return std::nullopt; }
  std::optional<RealtimeRoom> FindRoom(int) const override { return std::nullopt; }
  void AddEventHandler(RealtimeEventKind, Handler) override {}
  void RemoveAllEventHandlers() override {}
  bool KeepAlive() override { return true; }
  void Poll() override {}
};

class MultiplayerSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SFS::ResetState();
    SFS::SetClientFactory([this] { return std::make_unique<RecordingClient>(&sent_variables, &sent_commands, &sent_payloads); });
    SFS::userLoggedIn = true;  // as after the table setup's login
    UserData::username = "ann";
    UserData::tokenColor = TokenColor::YELLOW;
    ZoneManager::gameRoom = "table-1";
    BuildMultiplayerScene();
    handler = GameObject::Find("Multiplayer/SFSEventHandler")->GetComponent<SFSEventHandler>();
  }
  void TearDown() override {
    SFS::ResetState();
    SFS::SetClientFactory(nullptr);
  }

  void Command(const std::string& cmd, const DataObject& data) { SFS::FireExtensionResponseReceived(cmd, data, std::nullopt); }
  void Info(std::vector<std::string> names, std::vector<int> seats, int total) {
    DataObject d;
    d.PutTextArray("username", std::move(names));
    d.PutIntArray("seatIndex", std::move(seats));
    d.PutInt("totalPlayer", total);
    Command("Info", d);
  }
  void Turn(const std::string& name) {
    DataObject d;
    d.PutText("username", name);
    d.PutInt("turnTimer", 25);
    Command("TurnStatus", d);
  }
  void Dice(const std::string& name, int value) {
    DataObject d;
    d.PutText("username", name);
    d.PutInt("DiceNum", value);
    Command("DiceNumber", d);
  }
  // Another device's move broadcast.
  void Broadcast(const std::string& from, DataObject vars) {
    RealtimeUser user;
    user.id = 2;
    user.name = from;
    user.variables = std::move(vars);
    SFS::UserVariableUpdated.Invoke(user, {"Token", "user"});
  }
  static DataObject Move(int token, const std::string& user) {
    DataObject d;
    d.PutInt("Token", token);
    d.PutText("user", user);
    return d;
  }
  std::string Shown(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object ? object->GetComponent<Text>()->text : "(hidden)";
  }
  Player* Seat(int s) { return GameObject::Find("Multiplayer/Seats/Seat" + std::to_string(s))->GetComponent<Player>(); }
  // The names of the variables this device sent, one update per entry.
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const DataObject& v : sent_variables) {
      std::string joined;
      for (const std::string& k : v.Keys()) joined += (joined.empty() ? "" : "+") + k;
      names.push_back(joined);
    }
    return names;
  }

  testing::TestRuntime rt;
  std::vector<DataObject> sent_variables;
  std::vector<std::string> sent_commands;
  std::vector<DataObject> sent_payloads;
  SFSEventHandler* handler = nullptr;
};

TEST_F(MultiplayerSceneTest, TheWaitPanelFollowsTheCounterAndClosesAtTheFirstTurn) {
  testing::LogCapture log;
  DataObject five;
  five.PutInt("Count", 5);
  Command("WaitCounter", five);
  EXPECT_EQ(Shown("Multiplayer/WaitPanel/Counter"), "5");
  DataObject wrong;
  wrong.PutText("Count", "4");
  Command("WaitCounter", wrong);  // ignored: the panel still shows 5
  EXPECT_EQ(Shown("Multiplayer/WaitPanel/Counter"), "5");
  EXPECT_TRUE(log.Has("ignored \"WaitCounter\": key 'Count' holds a text, not a int"));
  DataObject zero;
  zero.PutInt("Count", 0);
  Command("WaitCounter", zero);
  EXPECT_EQ(GameObject::Find("Multiplayer/WaitPanel"), nullptr);
  Command("WaitCounter", five);
  Info({"ann", "bob"}, {1, 2}, 2);
  Turn("bob");
  EXPECT_EQ(GameObject::Find("Multiplayer/WaitPanel"), nullptr);
}

TEST_F(MultiplayerSceneTest, AtTwoSeatsTheMemberSitsAtItsColourAndTheOpponentOppositeUntilItLeaves) {
  Info({"bob", "ann"}, {2, 1}, 2);
  // Yellow is Seat2 in board order; the seat facing it is red, Seat0.
  EXPECT_EQ(Shown("Multiplayer/Seats/Seat2/Panel/Name"), "ann");
  EXPECT_EQ(Shown("Multiplayer/Seats/Seat0/Panel/Name"), "bob");
  EXPECT_EQ(GameObject::Find("Multiplayer/Seats/Seat1/Panel"), nullptr);
  EXPECT_EQ(GameObject::Find("Multiplayer/Seats/Seat3/Panel"), nullptr);
  EXPECT_NE(GameObject::Find("Multiplayer/Board/Bases/Base0/Slot0/Red0"), nullptr);

  Info({"ann"}, {1}, 2);  // bob has left the table: his seat and tokens go
  EXPECT_EQ(GameObject::Find("Multiplayer/Seats/Seat0"), nullptr);
  EXPECT_EQ(GameObject::Find("Multiplayer/Board/Bases/Base0/Slot0/Red0"), nullptr);
  EXPECT_EQ(Seat(2)->username(), "ann");
}

TEST_F(MultiplayerSceneTest, OnlyTheTurnOwnersDeviceMovesItsSeatAndTellsTheServer) {
  Info({"ann", "bob"}, {1, 2}, 2);
  Player* bob = Seat(0);
  Player* ann = Seat(2);

  // Bob cannot use a 2 with every token in base: his device ends his turn, this one sends nothing.
  Turn("bob");
  Dice("bob", 2);
  rt.Advance(1.2);
  EXPECT_TRUE(sent_variables.empty());

  // Bob's six, replayed here from his broadcast: his token 0 enters.
  Turn("bob");
  Dice("bob", 6);
  rt.Advance(1.2);
  EXPECT_EQ(bob->tokens[0]->step(), -1);  // nothing moves here by itself
  Broadcast("bob", Move(0, "bob"));
  rt.Advance(0.6);
  EXPECT_EQ(bob->tokens[0]->step(), 0);

  // A 3 with one movable token: on Bob's device it moves by itself; here nothing moves and nothing
  // is sent until his broadcast comes.
  Turn("bob");
  Dice("bob", 3);
  rt.Advance(1.5);
  EXPECT_EQ(bob->tokens[0]->step(), 0);
  EXPECT_TRUE(sent_variables.empty());
  Broadcast("bob", Move(0, "bob"));
  rt.Advance(1.0);
  EXPECT_EQ(bob->tokens[0]->step(), 3);

  // A 2 for Ann, every token of hers in base: her own device ends her turn.
  Turn("ann");
  Dice("ann", 2);
  rt.Advance(1.2);
  EXPECT_EQ(SentNames(), std::vector<std::string>{"turnOver"});
  EXPECT_EQ(sent_commands, std::vector<std::string>{});

  // Ann's six: she picks token 1; the move is broadcast before the extra throw is asked for.
  sent_variables.clear();
  Turn("ann");
  Button* dice = GameObject::Find("Multiplayer/Seats/Seat2/Panel/Dice")->GetComponent<Button>();
  ASSERT_TRUE(dice->interactable);
  dice->Click();
  EXPECT_EQ(sent_commands, std::vector<std::string>{"DiceNumber"});
  EXPECT_FALSE(dice->interactable);
  Dice("ann", 6);
  rt.Advance(1.2);
  EXPECT_TRUE(sent_variables.empty());  // four tokens can move: she chooses
  for (Tokens* token : ann->tokens) EXPECT_TRUE(token->tokenButton->interactable);
  ann->tokens[1]->tokenButton->Click();
  rt.Advance(0.6);
  EXPECT_EQ(ann->tokens[1]->step(), 0);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"Token+user", "RestartTurn"}));
  EXPECT_EQ(sent_variables[0].GetInt("Token"), 1);
  EXPECT_EQ(sent_variables[0].GetText("user"), "ann");
}

TEST_F(MultiplayerSceneTest, AMalformedBroadcastMovesNothingAndIsLogged) {
  testing::LogCapture log;
  Info({"ann", "bob"}, {1, 2}, 2);
  Turn("bob");
  Dice("bob", 6);
  rt.Advance(1.2);
  DataObject wrong;
  wrong.PutText("Token", "0");
  wrong.PutText("user", "bob");
  Broadcast("bob", wrong);
  rt.Advance(0.6);
  EXPECT_EQ(Seat(0)->tokens[0]->step(), -1);
  EXPECT_TRUE(log.Has("ignored a move from bob: key 'Token' holds a text, not a int"));
}

TEST_F(MultiplayerSceneTest, LeaveDuringTheMatchAsksFirstAndOnlyTheConfirmationLeavesTheTable) {
  testing::LogCapture log;
  Info({"ann", "bob"}, {1, 2}, 2);
  Turn("bob");
  Button* exit = GameObject::Find("Multiplayer/TopBar/ExitButton")->GetComponent<Button>();
  exit->Click();
  ASSERT_NE(GameObject::Find("Multiplayer/LeaveConfirm/Panel"), nullptr);
  EXPECT_FALSE(log.Has("Changing Zone"));

  GameObject::Find("Multiplayer/LeaveConfirm/Panel/StayButton")->GetComponent<Button>()->Click();
  EXPECT_EQ(GameObject::Find("Multiplayer/LeaveConfirm"), nullptr);
  EXPECT_FALSE(log.Has("Changing Zone"));

  exit->Click();
  GameObject::Find("Multiplayer/LeaveConfirm/Panel/LeaveButton")->GetComponent<Button>()->Click();
  EXPECT_TRUE(log.Has("Changing Zone: BasicExamples"));
}

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

// A table on the server's fair dice as this device hears it: the commitment, this member's seed sent
// once, turns and throws derived from both members' seeds, the winner list and the reveal. With
// `changed_throw` set, the server shows another value for that throw than the seeds give.
class FairDiceSceneTest : public MultiplayerSceneTest {
 protected:
  std::string PlayTable(std::optional<int> changed_throw) {
    const fair::Seed server = fair::NewSeed();
    DataObject commit;
    commit.PutText("commit", fair::Commitment(server));
    Command("FairDice", commit);
    Command("FairDice", commit);  // heard again (a member back before play): no second seed
    EXPECT_EQ(std::count(sent_commands.begin(), sent_commands.end(), "ClientSeed"), 1);
    const auto at = std::find(sent_commands.begin(), sent_commands.end(), "ClientSeed") - sent_commands.begin();
    const std::string mine = sent_payloads.at(static_cast<std::size_t>(at)).GetText("seed");
    EXPECT_TRUE(fair::SeedFromHex(mine).has_value()) << mine;

    Info({"ann", "bob"}, {1, 2}, 2);
    fair::TableDice dice(server, {{"ann", mine}, {"bob", "bobs own"}});
    const char* turns[] = {"ann", "bob", "bob", "ann", "bob", "ann"};
    for (int n = 0; n < 6; ++n) {
      dice.StartTurn(turns[n]);
      Turn(turns[n]);
      int value = dice.Throw();
      if (changed_throw == n) value = value % 6 + 1;
      Dice(turns[n], value);
    }
    DataObject winner;
    winner.PutTextArray("winnerName", {"ann", "bob"});
    winner.PutIntArray("winnerCount", {1, 2});
    winner.PutIntArray("colorIndex", {0, 2});
    Command("winner", winner);
    EXPECT_FALSE(GameObject::Find("Multiplayer/ResultPopup/Panel/FairDice"));  // not before the reveal

    DataObject reveal;
    reveal.PutText("serverSeed", fair::ToHex(server.data(), server.size()));
    reveal.PutTextArray("seeds", {"ann=" + mine, "bob=bobs own"});
    Command("FairDiceReveal", reveal);
    return Shown("Multiplayer/ResultPopup/Panel/FairDice");
  }
};

TEST_F(FairDiceSceneTest, EveryThrowSeenMatchesTheRevealAndThePopupSaysSo) {
  EXPECT_EQ(PlayTable(std::nullopt), "Dice verified: every throw matches the revealed seeds");
  // The line has a place of its own in the panel: below the last row, above the menu button.
  rt.Step(2);
  const Rect line = GameObject::Find("Multiplayer/ResultPopup/Panel/FairDice")->transform().WorldRect();
  const Rect menu = GameObject::Find("Multiplayer/ResultPopup/Panel/MenuButton")->transform().WorldRect();
  float rows_end = 0;
  for (const char* list : {"Multiplayer/ResultPopup/Panel/List", "Multiplayer/ResultPopup/Panel/Unfinished"}) {
    GameObject* rows = GameObject::Find(list);
    for (std::size_t i = 0; rows && i < rows->childCount(); ++i) {
      if (!rows->GetChild(i)->activeInHierarchy()) continue;
      const Rect row = rows->GetChild(i)->transform().WorldRect();
      rows_end = std::max(rows_end, row.y + row.height);
    }
  }
  EXPECT_GT(rows_end, 0.0f);
  EXPECT_LE(rows_end, line.y);
  EXPECT_LE(line.y + line.height, menu.y);
}

TEST_F(FairDiceSceneTest, AThrowTheServerChangedIsShownAsNotVerifiedWithTheThrow) {
  const std::string line = PlayTable(2);
  EXPECT_EQ(line.rfind("Dice NOT verified: throw 3 by bob showed ", 0), 0u) << line;
}

TEST_F(FairDiceSceneTest, MalformedFairDiceCommandsAreIgnoredWithALogLine) {
  testing::LogCapture log;
  DataObject commit;
  commit.PutInt("commit", 7);
  Command("FairDice", commit);
  EXPECT_TRUE(log.Has("ignored \"FairDice\": key 'commit' holds a int, not a text"));
  EXPECT_TRUE(sent_commands.empty());  // no seed for a commitment it could not read
  DataObject reveal;
  reveal.PutText("serverSeed", "00");
  Command("FairDiceReveal", reveal);
  EXPECT_TRUE(log.Has("ignored \"FairDiceReveal\": missing key 'seeds'"));
}

}  // namespace
}  // namespace ludo
