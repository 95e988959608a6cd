// The Ludo extension's commands as checked values: every reader refuses a missing key, a value of
// another kind and unequal parallel arrays, and says which; the payloads sent are spelled exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/online/game_commands.h"

namespace ludo::online {
namespace {

// The two arrays are passed separately so that a test can make their lengths differ, as the case
// with two names and one seat does.
DataObject Info(std::vector<std::string> names, std::vector<int> seats, int total) {
  DataObject d;
  d.PutTextArray("username", std::move(names));
  d.PutIntArray("seatIndex", std::move(seats));
  d.PutInt("totalPlayer", total);
  return d;
}

TEST(GameCommandsTest, WellFormedCommandsAreReadWithTheirValues) {
  auto info = ReadInfo(Info({"ann", "bob"}, {1, 2}, 2), nullptr);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->username, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(info->seatIndex, (std::vector<int>{1, 2}));
  EXPECT_EQ(info->totalPlayer, 2);

  DataObject turn;
  turn.PutText("username", "ann");
  turn.PutInt("turnTimer", 25);
  auto t = ReadTurnStatus(turn, nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->playerName, "ann");
  EXPECT_EQ(t->turnTimer, 25);

  DataObject win;
  win.PutTextArray("winnerName", {"bob", "ann"});
  win.PutIntArray("winnerCount", {1, 2});
  win.PutIntArray("colorIndex", {0, 2});
  auto w = ReadWinner(win, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->username, (std::vector<std::string>{"bob", "ann"}));
  EXPECT_EQ(w->colorIndex, (std::vector<int>{0, 2}));

  DataObject refused;
  refused.PutBool("status", false);  // no room name needed
  auto j = ReadJoinTable(refused, nullptr);
  ASSERT_TRUE(j);
  EXPECT_FALSE(j->status);
}

TEST(GameCommandsTest, MalformedCommandsAreRefusedNamingTheKey) {
  DataObject dice_long;
  dice_long.PutText("username", "ann");
  // The value 4 would fit an int, but the kind it was stored as decides, so the reader must refuse
  // it rather than convert.
  dice_long.PutLong("DiceNum", 4);
  DataObject turn_missing;
  turn_missing.PutText("username", "ann");
  DataObject count_text;
  count_text.PutText("Count", "5");
  // The room name is required only when status is true; the same command with false was read
  // without one in the test above.
  DataObject dealt_without_room;
  dealt_without_room.PutBool("status", true);
  DataObject playcom_int;
  playcom_int.PutInt("status", 1);
  // Names and counts agree at two, so the colour list is the one thing wrong and the message has
  // to name it beside winnerName.
  DataObject winner_short;
  winner_short.PutTextArray("winnerName", {"a", "b"});
  winner_short.PutIntArray("winnerCount", {1, 2});
  winner_short.PutIntArray("colorIndex", {0});

  // The readers return optionals of different types, so each is wrapped in a function that tells
  // only whether a value came back, and one loop can run them all.
  struct Case {
    const char* name;
    std::function<bool(std::string*)> read;
    const char* problem;
  };
  // Each text is compared whole, so a change of wording in the readers has to be made here too. An
  // empty Info lacks three keys, and username is the one reported.
  const Case cases[] = {
      {"int as long", [&](std::string* p) { return ReadDiceNumber(dice_long, p).has_value(); },
       "key 'DiceNum' holds a long, not a int"},
      {"missing timer", [&](std::string* p) { return ReadTurnStatus(turn_missing, p).has_value(); },
       "missing key 'turnTimer'"},
      {"count as text", [&](std::string* p) { return ReadWaitCounter(count_text, p).has_value(); },
       "key 'Count' holds a text, not a int"},
      {"dealt without a room", [&](std::string* p) { return ReadJoinTable(dealt_without_room, p).has_value(); },
       "missing key 'gamename'"},
      {"status as int", [&](std::string* p) { return ReadPlayCom(playcom_int, p).has_value(); },
       "key 'status' holds a int, not a bool"},
      {"short colour list", [&](std::string* p) { return ReadWinner(winner_short, p).has_value(); },
       "arrays of unequal length: winnerName, colorIndex"},
      {"seats shorter than names", [&](std::string* p) { return ReadInfo(Info({"a", "b"}, {1}, 2), p).has_value(); },
       "arrays of unequal length: username, seatIndex"},
      {"empty Info", [&](std::string* p) { return ReadInfo(DataObject{}, p).has_value(); },
       "missing key 'username'"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so the text of the case before cannot stand in for a reason that was
    // not set.
    std::string problem;
    EXPECT_FALSE(c.read(&problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

TEST(GameCommandsTest, AMoveNeedsBothNamesChangedAndTheirKinds) {
  DataObject vars = MakeMoveBroadcast(2, "ann");
  EXPECT_EQ(vars.Keys(), (std::vector<std::string>{"Token", "user"}));
  std::string problem;
  // The second argument lists the variables that changed, apart from the values held: both Token
  // and user have to be in it for a move.
  auto move = ReadMoveBroadcast(vars, {"Token", "user"}, &problem);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->token, 2);
  EXPECT_EQ(move->user, "ann");

  // Only one of the two changed: not a move, and nothing wrong with it.
  problem.clear();
  // vars still holds both values, so the refusal comes from the list alone. The empty problem is
  // what tells an update that is no move from a malformed one.
  EXPECT_FALSE(ReadMoveBroadcast(vars, {"Token"}, &problem));
  EXPECT_EQ(problem, "");
  // Token and user are still there from the earlier move; another variable changing must not play
  // that move again.
  vars.PutBool("turnOver", true);
  EXPECT_FALSE(ReadMoveBroadcast(vars, {"turnOver"}, &problem));
  EXPECT_EQ(problem, "");

  DataObject wrong;
  wrong.PutText("Token", "2");
  wrong.PutText("user", "ann");
  EXPECT_FALSE(ReadMoveBroadcast(wrong, {"Token", "user"}, &problem));
  EXPECT_EQ(problem, "key 'Token' holds a text, not a int");
}

TEST(GameCommandsTest, PayloadsAreSpelledAsTheServerReadsThem) {
  DataObject fresh = MakeJoinTable(4, std::string("Gold"));
  EXPECT_EQ(fresh.Keys(), (std::vector<std::string>{"totalPlayer", "pool"}));
  EXPECT_EQ(fresh.GetInt("totalPlayer"), 4);
  EXPECT_EQ(fresh.GetText("pool"), "Gold");
  // Without a pool the key is left out altogether, not sent empty.
  EXPECT_EQ(MakeJoinTable(2, std::nullopt).Keys(), std::vector<std::string>{"totalPlayer"});

  // A colour of -1 goes out unchanged instead of being dropped or refused.
  DataObject win = MakeOnPlayerWin("ann", 1, -1);
  EXPECT_EQ(win.Keys(), (std::vector<std::string>{"winPlayer", "winCount", "colorIndex"}));
  EXPECT_EQ(win.GetInt("colorIndex"), -1);
  EXPECT_EQ(MakeBetPlaced("ann", 3, 6, true).Keys(),
            (std::vector<std::string>{"username", "tokenIndex", "lastDiceNumber", "isPlayer"}));
  EXPECT_TRUE(MakeTurnOver().GetBool("turnOver"));
  // The size shows that the flag is the whole payload.
  EXPECT_EQ(MakeTurnOver().size(), 1u);
  EXPECT_TRUE(MakeRestartTurn().GetBool("RestartTurn"));
  EXPECT_EQ(MakeRestartTurn().size(), 1u);
}

}  // namespace
}  // namespace ludo::online

namespace ludo::online {
namespace {

// Gives a state without commit, throws or turnSixes; the tests add these where they matter.
DataObject TableState(std::vector<std::string> names, std::vector<int> tokens) {
  DataObject d;
  d.PutTextArray("username", std::move(names));
  d.PutIntArray("tokens", std::move(tokens));
  return d;
}

TEST(GameCommandsTest, TableStateCarriesFourStepsPerMemberAndTheDicePositionWhenSent) {
  // Eight steps for two names make four each. The values include -1 and 56, the lowest and highest
  // steps accepted: the next test has -2 and 57 refused.
  auto plain = ReadTableState(TableState({"ann", "bob"}, {-1, 0, 12, 56, -1, -1, -1, 3}), nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->tokens[3], 56);
  EXPECT_EQ(plain->commit, "");

  DataObject fair = TableState({"ann"}, {5, -1, -1, -1});
  fair.PutText("commit", "ab12");
  fair.PutInt("throws", 17);
  fair.PutInt("turnSixes", 1);
  auto withDice = ReadTableState(fair, nullptr);
  ASSERT_TRUE(withDice);
  EXPECT_EQ(withDice->commit, "ab12");
  EXPECT_EQ(withDice->throws, 17);
  EXPECT_EQ(withDice->turnSixes, 1);
}

TEST(GameCommandsTest, AMalformedTableStateIsRefusedNamingWhatIsWrong) {
  struct Case {
    DataObject data;
    std::string problem;
  };
  // A commit makes throws required; the plain state in the test above was read without either.
  DataObject noThrows = TableState({"ann"}, {0, 0, 0, 0});
  noThrows.PutText("commit", "ab12");
  // turnSixes is valid here, so the refusal has to come from the throws of -1.
  DataObject negative = TableState({"ann"}, {0, 0, 0, 0});
  negative.PutText("commit", "ab12");
  negative.PutInt("throws", -1);
  negative.PutInt("turnSixes", 0);
  DataObject noTokens;
  noTokens.PutTextArray("username", {"ann"});
  // Two names need eight steps, so four are refused as a length problem before any move is drawn
  // from them.
  const Case cases[] = {
      {noTokens, "missing key 'tokens'"},
      {TableState({"ann", "bob"}, {0, 0, 0, 0}), "arrays of unequal length: tokens, four per username"},
      {TableState({"ann"}, {0, 57, 0, 0}), "token step 57 is off the path"},
      {TableState({"ann"}, {-2, 0, 0, 0}), "token step -2 is off the path"},
      {noThrows, "missing key 'throws'"},
      {negative, "negative throw count"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(ReadTableState(c.data, &problem)) << c.problem;
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace ludo::online
