/*
 * Plays single rolls on a real board and checks the rules as the scene carries them out: who may
 * move, what a capture does, when the seat throws again and which sounds mark each step. Most
 * tests follow one order: Put the tokens, GiveTurn, Roll, then Wait for the walk. A token's
 * logical square changes as soon as its move starts, while its parent and the sounds follow in
 * game time, so the waits are part of what is checked. A walk takes 0.2 s a square, and a captured
 * token's way back 0.1 s a square.
 */
#include <gtest/gtest.h>

#include <set>

#include "client/match/board_layout.h"
#include "client/match/tests/match_fixture.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "rules/board.h"

namespace ludo {
namespace {

using RulesTest = MatchFixture;

int Highlighted(const Player* seat) {
  int n = 0;
  for (const Tokens* token : seat->tokens) n += token->canPlay;
  return n;
}

// The scene's waypoints and the rules' functions describe the same path separately. They must
// agree at each step, because a move is judged by one and shown on the other.
TEST_F(RulesTest, TheSeatsPathsAreTheRulesPaths) {
  StartLocalFour();
  for (int i = 0; i < 4; ++i) {
    const Player* seat = Seat(i);
    ASSERT_EQ(seat->wayPoints.size(), static_cast<std::size_t>(rules::kPathSquares));
    for (int step = 0; step < rules::kPathSquares; ++step) {
      const Waypoint* square = seat->wayPoints[static_cast<std::size_t>(step)];
      EXPECT_EQ(square->place, rules::Place(seat->rulesSeat(), step)) << seat->key << " step " << step;
      EXPECT_EQ(square->isSafe, rules::IsSafeStep(seat->rulesSeat(), step)) << seat->key << " step " << step;
    }
  }
}

TEST_F(RulesTest, WithEveryTokenInBaseOnlyASixOpensTheSeat) {
  StartLocalFour();
  Player* seat = Seat(0);
  for (int roll = 1; roll <= 5; ++roll) {
    GiveTurn(seat);
    Roll(seat, roll);
    EXPECT_TRUE(controller->breakTurn) << "roll " << roll << " ends the turn";
    EXPECT_EQ(Highlighted(seat), 0);
    EXPECT_FALSE(seat->open());
    // Cleared by hand, so that the next round's true comes from its own roll and is not left over
    // from this one.
    controller->breakTurn = false;
  }
  GiveTurn(seat);
  Roll(seat, 6);
  EXPECT_TRUE(seat->open());
  EXPECT_EQ(Highlighted(seat), 4) << "four candidates: the person chooses";
  EXPECT_FALSE(controller->breakTurn);
  // The six opens the seat, but a token leaves the base only once it is chosen.
  for (const Tokens* token : seat->tokens) EXPECT_FALSE(token->isOpen);
}

TEST_F(RulesTest, ASixThatNoTokenCanUseIsLost) {
  StartLocalFour();
  Player* seat = Seat(0);
  // Each token is two squares short of the last one, so a six overshoots, and none is left in base
  // to enter with it.
  for (Tokens* token : seat->tokens) Put(token, BoardLayout::kPathSquares - 3);
  GiveTurn(seat);
  Roll(seat, 6);
  EXPECT_TRUE(controller->breakTurn);
  EXPECT_EQ(Highlighted(seat), 0);
}

TEST_F(RulesTest, FromTheThirdSixOfATurnEveryRollIsOneToFive) {
  StartLocalFour();
  Player* seat = Seat(0);
  Put(seat->tokens[0], 0);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    // The last round's move is undone, so each round starts alike with one token on the entry
    // square, which moves without a click.
    Put(seat->tokens[0], 0);
    GiveTurn(seat);
    // Comes after GiveTurn, so that the press below sees this count and not the one the new turn
    // began with.
    controller->table().SetTurn(seat->rulesSeat(), 3);  // three sixes counted this turn
    seat->profile->OnDiceClick();
    Wait(1.05);
    seen.insert(seat->diceNum());
    Wait(2.0);  // the move and the turn's end
  }
  // Equality checks both sides: no six came up, and each other face did. If the five faces are
  // equally likely, 60 rolls miss one of them about once in 100,000 runs.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(RulesTest, TheThirdSixSettlesOnAFaceFromOneToFive) {
  StartLocalFour();
  Player* seat = Seat(0);
  int sixes_replaced = 0;
  for (int i = 0; i < 100; ++i) {
    Put(seat->tokens[0], 0);
    GiveTurn(seat);
    controller->table().SetTurn(seat->rulesSeat(), 2);
    seat->profile->OnDiceClick();
    Wait(1.05);
    // The count starts at 2, so 3 means that this press threw a six. The number and the sprite on
    // the dice must then both show the replacement face.
    if (seat->profile->sixCount == 3) {
      ++sixes_replaced;
      EXPECT_LE(seat->diceNum(), 5);
      EXPECT_EQ(seat->profile->diceButton->gameObject().GetComponent<Image>()->sprite,
                GameController::GetSprite(seat->diceNum()));
    } else {
      EXPECT_LE(seat->diceNum(), 5) << "not a six: the roll stands";
    }
    Wait(2.0);
  }
  // Guards against a run in which the branch above was hardly tested; a fair dice gives about 17
  // sixes in 100 presses.
  EXPECT_GT(sixes_replaced, 5);
}

TEST_F(RulesTest, APersonWithOneCandidateMovesWithoutAClick) {
  StartLocalFour();
  Player* seat = Seat(0);
  Put(seat->tokens[1], 5);
  GiveTurn(seat);
  Roll(seat, 4);
  EXPECT_EQ(seat->tokens[1]->currentIndex, 9);
  EXPECT_EQ(seat->playableToken, seat->tokens[1]);
}

TEST_F(RulesTest, AComputerSeatPicksOneOfItsCandidatesAtOnce) {
  StartTable(TotalPlayer::FOUR, TokenColor::RED, true, false);
  Player* com = Seat(1);
  ASSERT_EQ(com->playerType, PlayerType::COM);
  std::set<int> picked;
  for (int i = 0; i < 30; ++i) {
    Put(com->tokens[0], 5);
    Put(com->tokens[1], 20);
    GiveTurn(com);
    Roll(com, 3);
    picked.insert(com->tokens[0]->currentIndex == 8 ? 0 : 1);
    // A roll of 3 takes token 0 from 5 to 8 or token 1 from 20 to 23. Comparing the two results
    // with "not equal" fails both when neither moved and when both did.
    EXPECT_NE(com->tokens[0]->currentIndex == 8, com->tokens[1]->currentIndex == 23) << "exactly one moved";
    Wait(1.0);
  }
  EXPECT_EQ(picked.size(), 2u);
}

// The seats' paths enter the track 13 squares apart: red's step k is track k, green's is 13 + k
// and yellow's 26 + k. So green's step 5 and red's step 18 are the same square.
TEST_F(RulesTest, ACaptureOnAnUnsafeSquareWalksTheTokenBackStepByStep) {
  StartLocalFour();
  Player* red = Seat(0);
  Player* green = Seat(1);
  // Green has entered and moved 5: track 18, unsafe. Red lands there with a 2 from track 16.
  Tokens* victim = green->tokens[0];
  Put(victim, 5);
  ASSERT_FALSE(victim->isSafe);
  Put(red->tokens[0], 16);
  GiveTurn(red);
  ClearSounds();
  Roll(red, 2);
  Wait(0.4);  // the walk: two squares
  EXPECT_EQ(Played("move"), 2);
  EXPECT_FALSE(victim->isOpen) << "captured";
  Wait(0.05 + 7 * 0.1 + 0.05);
  EXPECT_EQ(Played("cut"), 7) << "its current square, four walked squares, the entry square and the base slot";
  EXPECT_EQ(victim->currentWaypointNum, -1);
  EXPECT_EQ(victim->wayPoints, green->wayPoints);
  EXPECT_EQ(victim->transform().parent(), green->tokensParent);
  EXPECT_TRUE(red->isMyturn()) << "the capturing seat throws again";
  EXPECT_TRUE(red->profile->diceButton->interactable);
}

TEST_F(RulesTest, TokensOnSafeSquaresShareThem) {
  StartLocalFour();
  Player* red = Seat(0);
  Tokens* green = Seat(1)->tokens[0];
  Put(green, 8);  // track 21, a star
  ASSERT_TRUE(green->isSafe);
  Put(red->tokens[0], 18);
  GiveTurn(red);
  Roll(red, 3);
  // The walk takes 0.6 s; the rest leaves time for a capture to show if one were wrongly made.
  Wait(1.0);
  EXPECT_TRUE(green->isOpen);
  EXPECT_EQ(green->currentWaypointNum, red->tokens[0]->currentWaypointNum);
}

TEST_F(RulesTest, TokensOfTwoOpposingSeatsCapturedAtOnceAreAllWalkedBackAndReset) {
  StartLocalFour();
  Player* red = Seat(0);
  Tokens* green = Seat(1)->tokens[0];
  Tokens* yellow = Seat(2)->tokens[0];
  Put(green, 30);   // track 43
  Put(yellow, 17);  // track 43 too: placed there together, which moves alone never do
  ASSERT_EQ(green->currentWaypointNum, yellow->currentWaypointNum);
  ASSERT_FALSE(green->isSafe);
  Put(red->tokens[0], 42);
  GiveTurn(red);
  ClearSounds();
  Roll(red, 1);
  // A token captured on step k makes k + 2 "cut" sounds: its own square, the k squares down to the
  // entry, and the base slot. That is 32 for step 30 and 19 for step 17. The times are added
  // because the tokens walk back one after the other.
  Wait(0.2 + 0.05 + (32 + 19) * 0.1 + 0.1);
  EXPECT_EQ(Played("cut"), 32 + 19);
  for (Tokens* token : {green, yellow}) {
    EXPECT_FALSE(token->isOpen);
    EXPECT_EQ(token->currentWaypointNum, -1);
    EXPECT_EQ(token->wayPoints.size(), static_cast<std::size_t>(BoardLayout::kPathSquares));
    EXPECT_EQ(token->reversePoints.size(), 1u);
  }
  EXPECT_TRUE(red->isMyturn());
}

TEST_F(RulesTest, AWalkPlaysMoveAtEachSquareAndSafeAtASafeEnd) {
  StartLocalFour();
  Player* red = Seat(0);
  Put(red->tokens[0], 5);  // track 5; three on is track 8, a star
  GiveTurn(red);
  ClearSounds();
  Roll(red, 3);
  EXPECT_EQ(red->tokens[0]->currentWaypointNum, 8) << "the logical square is the destination at once";
  // The first square sounds at once, the next two at 0.2 s and 0.4 s. "safe" comes at 0.6 s, when
  // the last step has ended, and without another "move".
  EXPECT_EQ(Played("move"), 1);
  Wait(0.2);
  EXPECT_EQ(Played("move"), 2);
  Wait(0.2);
  EXPECT_EQ(Played("move"), 3);
  EXPECT_EQ(Played("safe"), 0);
  Wait(0.2);
  EXPECT_EQ(Played("move"), 3);
  EXPECT_EQ(Played("safe"), 1);
  EXPECT_EQ(red->tokens[0]->transform().parent(), &red->wayPoints[8]->transform());
}

struct ExtraThrowCase {
  const char* what;
  int start;     // square of the seat's path the token stands on
  int roll;
  bool again;    // the same seat throws again
};

class ExtraThrowTest : public MatchFixture, public ::testing::WithParamInterface<ExtraThrowCase> {};

TEST_P(ExtraThrowTest, ThrowsAgainOnlyForASixOrAFinish) {
  const ExtraThrowCase& c = GetParam();
  StartLocalFour();
  Player* red = Seat(0);
  Put(red->tokens[0], c.start);
  for (int k = 1; k < 4; ++k) Put(red->tokens[k], BoardLayout::kPathSquares - 2);  // only token 0 can move
  GiveTurn(red);
  Roll(red, c.roll);
  // Ends just after the walk, for example at 0.85 s for a roll of 4, when a lost turn is ending
  // but has not passed on yet. The next wait lets it reach green.
  Wait(c.roll * 0.2 + 0.05);
  EXPECT_EQ(GameController::IsTurnEnding(), !c.again) << c.what;
  Wait(0.5);
  EXPECT_EQ(red->isMyturn(), c.again) << c.what;
  EXPECT_EQ(Seat(1)->isMyturn(), !c.again) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rolls, ExtraThrowTest,
                         ::testing::Values(ExtraThrowCase{"a plain move", 2, 4, false},
                                           ExtraThrowCase{"a played six", 2, 6, true},
                                           ExtraThrowCase{"a finish", BoardLayout::kPathSquares - 3, 2, true}));

TEST_F(RulesTest, EnteringTheBoardIsASixAndThrowsAgain) {
  StartLocalFour();
  Player* red = Seat(0);
  GiveTurn(red);
  Roll(red, 6);
  // All four tokens are candidates for the six, so nothing moves until one is clicked.
  red->tokens[2]->OnTokenClick();
  EXPECT_TRUE(red->tokens[2]->isOpen);
  EXPECT_EQ(red->tokens[2]->currentWaypointNum, 0) << "reported at once, on the entry square";
  EXPECT_TRUE(red->isMyturn());
  EXPECT_FALSE(controller->breakTurn);
  Wait(0.5);
  EXPECT_EQ(red->tokens[2]->transform().parent(), &red->wayPoints[0]->transform());
}

}  // namespace
}  // namespace ludo
