// The table's decisions, driven as the extension drives them, on scripted dice.
#include "server/game/ludo/online_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/board.h"
#include "server/game/ludo/tests/scripted_dice.h"

namespace ludo::online {
namespace {

using testing::CountingSeed;
using testing::ScriptedDice;
using testing::ThrowsFrom;
using K = Notice::Kind;

constexpr int RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3;

// Notices of one kind, as "member:value" texts (value only for dice; "@to" when addressed).
std::vector<std::string> Of(const std::vector<Notice>& notices, K kind) {
  std::vector<std::string> out;
  for (const Notice& n : notices) {
    if (n.kind != kind) continue;
    std::string text = n.member;
    if (kind == K::kDice) text += ":" + std::to_string(n.value);
    if (!n.to.empty()) text += "@" + n.to;
    out.push_back(text);
  }
  return out;
}

// A table of `names` that every member has joined; the first turn goes to `first` (turn order index).
OnlineTable Started(ScriptedDice& dice, const std::vector<std::string>& names, int first = 0) {
  OnlineTable table("table-1", "Starter", static_cast<int>(names.size()), dice, CountingSeed(), ThrowsFrom(dice));
  for (const auto& n : names) EXPECT_TRUE(table.Seat(n));
  dice.Add({first});
  for (const auto& n : names) table.Joined(n);
  EXPECT_EQ(table.phase(), TablePhase::kSeeding);
  for (const auto& n : names) table.ClientSeed(n, "seed of " + n);
  EXPECT_EQ(table.phase(), TablePhase::kPlaying);
  return table;
}

TEST(OnlineTable, FormsGathersAndStartsWhenEveryoneIsIn) {
  ScriptedDice dice;
  OnlineTable table("table-1", "Starter", 2, dice, CountingSeed(), ThrowsFrom(dice));
  EXPECT_TRUE(table.Seat("ann"));
  EXPECT_FALSE(table.Seat("ann"));
  table.Joined("ann");  // in the room while the seats fill
  EXPECT_EQ(table.phase(), TablePhase::kForming);
  EXPECT_TRUE(table.Unseat("ann"));
  EXPECT_TRUE(table.members().empty());
  EXPECT_TRUE(table.Seat("ann"));
  EXPECT_TRUE(table.Seat("bob"));
  EXPECT_EQ(table.phase(), TablePhase::kGathering);
  EXPECT_FALSE(table.Seat("cid"));
  EXPECT_FALSE(table.Unseat("bob"));
  EXPECT_EQ(table.members()[0].colour, RED);
  EXPECT_EQ(table.members()[1].colour, YELLOW);  // the colour facing RED
  table.TakeNotices();
  dice.Add({1});  // the first turn: the second seat of the turn order
  table.Joined("ann");
  EXPECT_EQ(table.phase(), TablePhase::kGathering);
  table.Joined("bob");
  EXPECT_EQ(table.phase(), TablePhase::kSeeding);
  table.SeedsOver();
  EXPECT_EQ(table.phase(), TablePhase::kPlaying);
  auto notices = table.TakeNotices();
  EXPECT_EQ(Of(notices, K::kInfo).size(), 2u);
  EXPECT_EQ(Of(notices, K::kFairDice).size(), 1u);
  EXPECT_EQ(Of(notices, K::kTurn), (std::vector<std::string>{"bob"}));
  EXPECT_EQ(table.TurnMember(), "bob");
}

TEST(OnlineTable, SeatIndexesPerRecipient) {
  ScriptedDice dice;
  OnlineTable two = Started(dice, {"ann", "bob"});
  std::vector<std::string> names;
  std::vector<int> indexes;
  two.InfoFor("ann", &names, &indexes);
  EXPECT_EQ(names, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
  two.InfoFor("bob", &names, &indexes);
  EXPECT_EQ(indexes, (std::vector<int>{2, 1}));

  OnlineTable four = Started(dice, {"ann", "bob", "cid", "dee"});
  for (const char* recipient : {"ann", "dee"}) {
    four.InfoFor(recipient, &names, &indexes);
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4})) << recipient;
  }
  std::vector<int> colours;
  for (const auto& m : four.members()) colours.push_back(m.colour);
  EXPECT_EQ(colours, (std::vector<int>{RED, BLUE, GREEN, YELLOW}));
  four.Leave("bob");
  four.InfoFor("ann", &names, &indexes);
  EXPECT_EQ(names, (std::vector<std::string>{"ann", "cid", "dee"}));
  EXPECT_EQ(indexes, (std::vector<int>{1, 3, 4}));
}

TEST(OnlineTable, OnlyTheTurnsMemberThrowsOncePerThrow) {
  ScriptedDice dice;
  OnlineTable table = Started(dice, {"ann", "bob"});
  table.TakeNotices();
  EXPECT_EQ(table.Throw("bob"), 0);
  EXPECT_EQ(table.Throw("zed"), 0);
  dice.Add({4});
  EXPECT_EQ(table.Throw("ann"), 4);
  EXPECT_EQ(table.Throw("ann"), 0);
  EXPECT_EQ(Of(table.TakeNotices(), K::kDice), (std::vector<std::string>{"ann:4"}));
}

TEST(OnlineTable, MovesAreCheckedAgainstTheTurnTheSeatAndTheRoll) {
  ScriptedDice dice;
  OnlineTable table = Started(dice, {"ann", "bob"});
  EXPECT_FALSE(table.Move("ann", "ann", 0));  // before the throw
  dice.Add({3});
  ASSERT_EQ(table.Throw("ann"), 3);
  struct Case {
    const char* who;
    const char* seat;
    int token;
  } refused[] = {
      {"ann", "ann", 0},  // a 3 cannot bring a token out of its base
      {"ann", "bob", 0},  // another seat's token
      {"bob", "bob", 0},  // not bob's turn
      {"bob", "ann", 0},
      {"ann", "ann", 4},  // no such token
      {"ann", "ann", -1},
  };
  for (const Case& c : refused) EXPECT_FALSE(table.Move(c.who, c.seat, c.token)) << c.who << " " << c.seat << " " << c.token;
  EXPECT_TRUE(table.EndTurn("ann"));  // the 3 is lost
  EXPECT_EQ(table.TurnMember(), "bob");

  dice.Add({6});
  ASSERT_EQ(table.Throw("bob"), 6);
  EXPECT_TRUE(table.Move("bob", "bob", 2));
  EXPECT_EQ(table.board().Step(YELLOW, 2), rules::kEntryStep);
  EXPECT_FALSE(table.Move("bob", "bob", 2));  // the same move broadcast again
  EXPECT_FALSE(table.Move("bob", "bob", 1));
  table.TakeNotices();
  // A six throws again: the same member's turn, with a new serial.
  auto serial = table.turn_serial();
  EXPECT_FALSE(table.EndTurn("ann"));
  EXPECT_TRUE(table.EndTurn("bob"));
  EXPECT_EQ(table.TurnMember(), "bob");
  EXPECT_GT(table.turn_serial(), serial);
  EXPECT_EQ(Of(table.TakeNotices(), K::kTurn), (std::vector<std::string>{"bob"}));
  EXPECT_FALSE(table.EndTurn("bob"));  // no throw yet in the new turn
}

TEST(OnlineTable, TheTurnClockPassesTheTurnAndThreeMissesLeaveTheTable) {
  ScriptedDice dice;
  OnlineTable table = Started(dice, {"ann", "bob"});
  // A stale clock changes nothing.
  table.TurnTimedOut(table.turn_serial() - 1);
  EXPECT_EQ(table.TurnMember(), "ann");
  // A clock that runs out after a six that was played keeps the turn with its seat.
  dice.Add({6});
  ASSERT_EQ(table.Throw("ann"), 6);
  ASSERT_TRUE(table.Move("ann", "ann", 0));
  table.TurnTimedOut(table.turn_serial());
  EXPECT_EQ(table.TurnMember(), "ann");
  table.TurnTimedOut(table.turn_serial());  // a miss: no throw
  EXPECT_EQ(table.TurnMember(), "bob");
  for (int round = 0; round < 2; ++round) {
    dice.Add({2});
    ASSERT_EQ(table.Throw("bob"), 2);  // bob throws: never missed
    table.TurnTimedOut(table.turn_serial());
    EXPECT_EQ(table.TurnMember(), "ann");
    table.TakeNotices();
    table.TurnTimedOut(table.turn_serial());
  }
  // ann's third miss in a row: she leaves, bob is the last one playing and wins.
  EXPECT_EQ(table.phase(), TablePhase::kOver);
  EXPECT_EQ(table.FinishingOrder(), (std::vector<std::string>{"bob", "ann"}));
  EXPECT_EQ(Of(table.TakeNotices(), K::kWinner).size(), 1u);
}

TEST(OnlineTable, LeaversAreSkippedAndTheLastOnePlayingWins) {
  ScriptedDice dice;
  // Turn order RED, GREEN, YELLOW, BLUE: ann, cid, dee, bob.
  OnlineTable table = Started(dice, {"ann", "bob", "cid", "dee"});
  EXPECT_EQ(table.TurnMember(), "ann");
  table.TurnTimedOut(table.turn_serial());
  EXPECT_EQ(table.TurnMember(), "cid");
  table.Away("dee");
  table.Leave("dee");  // away too long
  table.TurnTimedOut(table.turn_serial());
  EXPECT_EQ(table.TurnMember(), "bob");  // dee's seat is skipped
  table.Leave("bob");  // leaves during its own turn: the turn moves on
  EXPECT_EQ(table.TurnMember(), "ann");
  table.TakeNotices();
  table.Leave("cid");
  EXPECT_EQ(table.phase(), TablePhase::kOver);
  EXPECT_EQ(table.FinishingOrder(), (std::vector<std::string>{"ann", "cid", "bob", "dee"}));
  table.Leave("ann");  // nothing changes once over
  EXPECT_EQ(table.FinishingOrder().front(), "ann");
}

TEST(OnlineTable, AMemberBackFromALostConnectionIsToldTheTable) {
  ScriptedDice dice;
  OnlineTable table = Started(dice, {"ann", "bob"});
  table.TakeNotices();
  table.Away("bob");
  table.Joined("bob");
  auto notices = table.TakeNotices();
  EXPECT_EQ(Of(notices, K::kInfo), (std::vector<std::string>{"@bob"}));
  EXPECT_EQ(Of(notices, K::kTurn), (std::vector<std::string>{"ann@bob"}));
  EXPECT_EQ(table.Find("bob")->state, MemberState::kPresent);
  // For the record: the drop and the return, in that order.
  EXPECT_EQ(Of(notices, K::kAway), (std::vector<std::string>{"bob"}));
  EXPECT_EQ(Of(notices, K::kBack), (std::vector<std::string>{"bob"}));
  EXPECT_EQ(Of(notices, K::kTableState), (std::vector<std::string>{"@bob"}));
}

TEST(OnlineTable, WhereTheDiceStandCountsThrowsAndTheRunningTurnsSixes) {
  ScriptedDice dice;
  OnlineTable table = Started(dice, {"ann", "bob"});  // ann first
  EXPECT_EQ(table.throws_made(), 0u);
  EXPECT_EQ(table.turn_sixes(), 0);
  struct Step {
    const char* who;
    int value;
    std::uint64_t throws;  // after the throw and the turn's end
    int sixes;
  } steps[] = {
      {"ann", 6, 1, 1},  // a six: ann again, the turn goes on
      {"ann", 6, 2, 2},
      {"ann", 3, 3, 0},  // the turn passes to bob: a new count
      {"bob", 6, 4, 1},
      {"bob", 2, 5, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.throws);
    ASSERT_EQ(table.TurnMember(), step.who);
    dice.Add({step.value});
    ASSERT_EQ(table.Throw(step.who), step.value);
    for (int token = 0; token < rules::kTokens; ++token) {
      if (table.Move(step.who, step.who, token)) break;
    }
    ASSERT_TRUE(table.EndTurn(step.who));
    EXPECT_EQ(table.throws_made(), step.throws);
    EXPECT_EQ(table.turn_sixes(), step.sixes);
  }
}

TEST(OnlineTable, DealtMembersThatNeverComeLeaveWhenTheGatheringEnds) {
  ScriptedDice dice;
  OnlineTable table("table-1", "Starter", 4, dice, CountingSeed(), ThrowsFrom(dice));
  for (const char* n : {"ann", "bob", "cid", "dee"}) table.Seat(n);
  table.Joined("ann");
  table.Joined("cid");
  dice.Add({0});
  table.GatherOver();
  EXPECT_EQ(table.phase(), TablePhase::kSeeding);
  table.SeedsOver();
  EXPECT_EQ(table.phase(), TablePhase::kPlaying);
  EXPECT_EQ(table.Find("bob")->state, MemberState::kLeft);
  EXPECT_EQ(table.TurnMember(), "ann");
  table.TurnTimedOut(table.turn_serial());
  EXPECT_EQ(table.TurnMember(), "cid");
}

// Whole games on seeded dice, each member moving its first movable token: every game ends with all
// members in the order, the finishers first with the places the board gave them.
TEST(OnlineTable, WholeGamesEndInTheBoardsFinishingOrder) {
  for (int seats : {2, 4}) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      ScriptedDice dice({}, seed);
      std::vector<std::string> names = {"ann", "bob", "cid", "dee"};
      names.resize(static_cast<std::size_t>(seats));
      OnlineTable table = Started(dice, names, 0);
      int turns = 0;
      while (table.phase() == TablePhase::kPlaying && turns < 5000) {
        ++turns;
        std::string who = table.TurnMember();
        int value = table.Throw(who);
        ASSERT_GT(value, 0);
        const TableMember* m = table.Find(who);
        rules::TokenSet movable = table.board().Movable(m->colour, value);
        if (!movable.empty()) {
          ASSERT_TRUE(table.Move(who, who, movable.Nth(0)));
        }
        if (table.phase() == TablePhase::kPlaying) {
          ASSERT_TRUE(table.EndTurn(who));
        }
      }
      ASSERT_EQ(table.phase(), TablePhase::kOver) << seats << " seats, seed " << seed;
      const auto& order = table.FinishingOrder();
      ASSERT_EQ(order.size(), names.size());
      for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_TRUE(table.FinishedAt(order[i], static_cast<int>(i) + 1)) << order[i];
        EXPECT_EQ(table.board().HomeCount(table.Find(order[i])->colour), rules::kTokens);
      }
      EXPECT_FALSE(table.FinishedAt(order.back(), static_cast<int>(order.size())));
      EXPECT_FALSE(table.FinishedAt(order[0], 2));
      EXPECT_EQ(table.Throw(order.back()), 0);
    }
  }
}

// The table's own dice: seeds taken once each while seeding, then every throw derived from them,
// which a check of the reveal against what the members saw confirms.
TEST(OnlineTable, SeedsAreTakenOnceAndEveryThrowIsTheDerivedOne) {
  ScriptedDice first;  // the first turn only
  OnlineTable table("table-1", "Starter", 2, first, CountingSeed());
  table.Seat("ann");
  table.Seat("bob");
  first.Add({0});
  table.Joined("ann");
  table.Joined("bob");
  EXPECT_EQ(table.commitment(), fair::Commitment(CountingSeed()));
  EXPECT_EQ(table.RevealedServerSeed(), "");  // not before the end
  EXPECT_FALSE(table.ClientSeed("cid", "x"));                                       // not a member
  EXPECT_FALSE(table.ClientSeed("ann", std::string(fair::kMaxMemberSeedBytes + 1, 'x')));  // too long
  EXPECT_TRUE(table.ClientSeed("ann", "a1"));
  EXPECT_FALSE(table.ClientSeed("ann", "again"));
  EXPECT_EQ(table.phase(), TablePhase::kSeeding);
  EXPECT_EQ(table.TurnMember(), "");
  table.SeedsOver();  // bob sent none
  EXPECT_FALSE(table.ClientSeed("bob", "late"));

  std::vector<fair::SeenEvent> seen;
  auto collect = [&] {
    for (const Notice& n : table.TakeNotices()) {
      if (n.kind == K::kTurn && n.to.empty()) seen.push_back({fair::SeenEvent::Kind::Turn, n.member, 0});
      if (n.kind == K::kDice) seen.push_back({fair::SeenEvent::Kind::Throw, n.member, n.value});
    }
  };
  collect();
  int turns = 0;
  while (table.phase() == TablePhase::kPlaying && ++turns < 5000) {
    std::string who = table.TurnMember();
    int value = table.Throw(who);
    ASSERT_GT(value, 0);
    rules::TokenSet movable = table.board().Movable(table.Find(who)->colour, value);
    if (!movable.empty()) {
      ASSERT_TRUE(table.Move(who, who, movable.Nth(0)));
    }
    if (table.phase() == TablePhase::kPlaying) {
      ASSERT_TRUE(table.EndTurn(who));
    }
    collect();
  }
  ASSERT_EQ(table.phase(), TablePhase::kOver);
  EXPECT_EQ(table.RevealedServerSeed(), fair::ToHex(CountingSeed().data(), 32));
  ASSERT_EQ(table.RevealedSeeds(), (std::vector<std::string>{"ann=a1", "bob="}));
  std::vector<fair::MemberSeed> seeds;
  for (const std::string& s : table.RevealedSeeds()) seeds.push_back(*fair::ParseMemberSeed(s));
  fair::Verdict verdict = fair::VerifyTable(table.commitment(), table.RevealedServerSeed(), seeds, seen);
  EXPECT_TRUE(verdict.verified) << verdict.reason;
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](const fair::SeenEvent& e) { return e.kind == fair::SeenEvent::Kind::Throw; }), 50);

  // A single throw shown differently is caught.
  for (fair::SeenEvent& e : seen) {
    if (e.kind == fair::SeenEvent::Kind::Throw) {
      e.value = e.value % 6 + 1;
      break;
    }
  }
  EXPECT_FALSE(fair::VerifyTable(table.commitment(), table.RevealedServerSeed(), seeds, seen).verified);
}

}  // namespace
}  // namespace ludo::online
