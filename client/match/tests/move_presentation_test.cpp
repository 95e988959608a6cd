// What only the scene shows of a move: who may still click while a move is showing, where a
// captured token is drawn while it walks back and after, and whose dice the member may press.
// Positions are read from the drawn (world) positions of the tokens, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "client/match/tests/match_fixture.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {
namespace {

float Side(const Player* seat) {
  return Vec3::Distance(seat->wayPoints[1]->transform().position(), seat->wayPoints[0]->transform().position());
}

Vec3 Drawn(const Tokens* token) { return token->transform().position(); }

class MovePresentationTest : public MatchFixture {
 protected:
  // Steps frames until `done` or `seconds` of game time, recording the largest distance the token
  // is drawn apart between two frames.
  template <typename Done>
  float LargestStep(const Tokens* token, double seconds, Done done) {
    float largest = 0;
    Vec3 before = Drawn(token);
    for (double t = 0; t < seconds && !done(); t += 1.0 / 60) {
      rt.Step();
      largest = std::max(largest, Vec3::Distance(before, Drawn(token)));
      before = Drawn(token);
    }
    return largest;
  }
};

TEST_F(MovePresentationTest, OneRollMovesOneTokenEvenWhileACapturedTokenWalksBack) {
  StartLocalFour();
  Player* red = Seat(0);
  Tokens* victim = Seat(1)->tokens[0];
  Put(victim, 5);              // track 18, not safe
  Put(red->tokens[0], 16);     // two short of it
  Put(red->tokens[1], 30);
  GiveTurn(red);
  Roll(red, 2);
  ASSERT_TRUE(red->tokens[0]->canPlay && red->tokens[1]->canPlay) << "two candidates: the member chooses";
  ASSERT_TRUE(red->tokens[0]->tokenButton->Click());
  EXPECT_FALSE(red->tokens[1]->canPlay) << "the roll's other candidate is spent once a move starts";
  Wait(0.45);
  ASSERT_FALSE(victim->isOpen) << "captured";
  // While it walks back every token is interactable again; a click on the other candidate must not
  // play the same roll a second time.
  red->tokens[1]->tokenButton->Click();
  Wait(0.3);
  red->tokens[1]->tokenButton->Click();
  Wait(1.0);
  EXPECT_EQ(red->tokens[1]->currentIndex, 30);
  EXPECT_EQ(red->tokens[1]->transform().parent(), &red->wayPoints[30]->transform());
  EXPECT_TRUE(red->isMyturn()) << "the capture's extra throw is kept";
  EXPECT_FALSE(GameController::IsTurnEnding());
}

TEST_F(MovePresentationTest, ACapturedTokenWalksBackSquareBySquareAndStaysDrawnInItsBaseSlot) {
  StartLocalFour();
  Player* red = Seat(0);
  Player* green = Seat(1);
  Tokens* victim = green->tokens[2];
  Put(victim, 12);           // track 25: twelve squares walked beyond the entry
  Put(green->tokens[0], 12);  // a second green token shares the square, so the square spreads them
  Put(red->tokens[0], 23);
  GiveTurn(red);
  Roll(red, 2);
  Wait(0.45);
  ASSERT_FALSE(victim->isOpen && green->tokens[0]->isOpen) << "one of the two green tokens is captured";
  Tokens* captured = victim->isOpen ? green->tokens[0] : victim;
  const float largest = LargestStep(captured, 3.0, [&] { return !controller->IsWalkingBack(); });
  EXPECT_LE(largest, 1.5f * Side(green)) << "no jump of more than a square (a corner is a diagonal)";
  const Vec3 slot = captured->startPoition->position();
  EXPECT_LT(Vec3::Distance(Drawn(captured), slot), 1.0f);
  Wait(0.5);
  EXPECT_LT(Vec3::Distance(Drawn(captured), slot), 1.0f) << "still drawn in its base slot";
  EXPECT_EQ(captured->currentWaypointNum, -1);
}

TEST_F(MovePresentationTest, TokensOfTwoSeatsCapturedTogetherEachEndDrawnInTheirBaseSlot) {
  StartLocalFour();
  Player* red = Seat(0);
  Tokens* green = Seat(1)->tokens[1];
  Tokens* yellow = Seat(2)->tokens[3];
  Put(green, 30);   // track 43
  Put(yellow, 17);  // track 43 too
  Put(red->tokens[0], 42);
  GiveTurn(red);
  Roll(red, 1);
  Wait(0.25);
  ASSERT_FALSE(green->isOpen);
  ASSERT_FALSE(yellow->isOpen);
  // Green walks back first (32 squares), then yellow (19): while yellow walks, green is in its slot.
  Wait(0.1 + 32 * 0.1 + 0.5);
  ASSERT_TRUE(controller->IsWalkingBack());
  EXPECT_LT(Vec3::Distance(Drawn(green), green->startPoition->position()), 1.0f)
      << "drawn in its base, not on the square it was captured on";
  const float largest = LargestStep(yellow, 3.0, [&] { return !controller->IsWalkingBack(); });
  EXPECT_LE(largest, 1.5f * Side(red));
  Wait(0.5);
  for (Tokens* token : {green, yellow}) {
    EXPECT_LT(Vec3::Distance(Drawn(token), token->startPoition->position()), 1.0f) << token->gameObject().name();
    EXPECT_EQ(token->currentWaypointNum, -1);
  }
}

// After a computer seat's six or capture its dice stays locked for the member; only its own press
// rolls it.
struct ComputerDiceCase {
  const char* what;
  int comStep;    // where the computer's token stands
  int redStep;    // where the member's token stands (-1: in base)
  int roll;
  friend std::ostream& operator<<(std::ostream& out, const ComputerDiceCase& c) { return out << c.what; }
};

class ComputerDiceTest : public MatchFixture, public ::testing::WithParamInterface<ComputerDiceCase> {};

TEST_P(ComputerDiceTest, TheMemberCannotPressAComputerSeatsDice) {
  const ComputerDiceCase& c = GetParam();
  StartTable(TotalPlayer::FOUR, TokenColor::RED, true, false);
  Player* com = Seat(1);
  ASSERT_EQ(com->playerType, PlayerType::COM);
  for (Tokens* token : com->tokens) {
    if (token != com->tokens[0]) Put(token, 56);  // only token 0 can move
  }
  Put(com->tokens[0], c.comStep);
  if (c.redStep >= 0) Put(Seat(0)->tokens[0], c.redStep);
  GiveTurn(com);
  Roll(com, c.roll);
  for (Tokens* token : com->tokens) EXPECT_FALSE(token->canPlay) << c.what << ": its move has started";
  bool pressable = false;
  for (int frame = 0; frame < 60 * 3 && com->isMyturn(); ++frame) {
    rt.Step();
    pressable = pressable || com->profile->diceButton->interactable;
  }
  EXPECT_FALSE(pressable) << c.what;
  EXPECT_FALSE(com->profile->diceButton->Click()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Moves, ComputerDiceTest,
                         ::testing::Values(ComputerDiceCase{"a six", 5, -1, 6},
                                           // green's step 5 is track 18, red's step 18
                                           ComputerDiceCase{"a capture", 3, 18, 2}));

}  // namespace
}  // namespace ludo
