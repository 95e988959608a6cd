#include <gtest/gtest.h>

#include "client/match/board_layout.h"
#include "client/match/tests/match_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {

using TurnTest = MatchFixture;

TEST_F(TurnTest, ATurnLeftAloneTimesOutAfterTwentyFiveSeconds) {
  StartLocalFour();
  GiveTurn(Seat(2));
  Wait(24.9);
  EXPECT_TRUE(Seat(2)->isMyturn());
  EXPECT_GT(Seat(2)->profile->turnImage->fillAmount, 0.99f);
  EXPECT_FALSE(GameController::IsTurnEnding());
  Wait(0.15);
  EXPECT_TRUE(GameController::IsTurnEnding());
  EXPECT_FALSE(Seat(2)->profile->turnImage->gameObject().activeSelf());
  Wait(0.3);
  EXPECT_TRUE(Seat(3)->isMyturn());
  EXPECT_FALSE(Seat(2)->isMyturn());
}

TEST_F(TurnTest, AnExtraThrowStartsAFreshTwentyFiveSeconds) {
  StartLocalFour();
  Player* red = Seat(0);
  Put(red->tokens[0], 3);
  for (int k = 1; k < 4; ++k) Put(red->tokens[k], BoardLayout::kPathSquares - 3);  // too near home for a six
  GiveTurn(red);
  Wait(10);
  Roll(red, 6);      // a played six
  Wait(1.3);         // the walk, then the restart
  ASSERT_TRUE(red->isMyturn());
  EXPECT_LT(red->profile->turnImage->fillAmount, 3.0f / 26);
  Wait(23.5);        // 34.8 s after the turn began, 23.5 s after the restart
  EXPECT_TRUE(red->isMyturn());
  EXPECT_FALSE(GameController::IsTurnEnding());
  Wait(1.5);         // 25.1 s after the restart
  EXPECT_TRUE(GameController::IsTurnEnding());
}

TEST_F(TurnTest, TheTimerWaitsForAWalkSoTheLandingCountsForTheSeatThatMoved) {
  StartLocalFour();
  Player* red = Seat(0);
  Put(red->tokens[0], 3);
  for (int k = 1; k < 4; ++k) Put(red->tokens[k], BoardLayout::kPathSquares - 3);
  GiveTurn(red);
  Wait(24.5);
  Roll(red, 6);      // a six: the walk lasts 1.2 s, past the 25 s
  Wait(1.0);
  EXPECT_TRUE(red->isMyturn()) << "still walking: the turn holds";
  EXPECT_FALSE(GameController::IsTurnEnding());
  Wait(0.3);
  EXPECT_TRUE(red->isMyturn()) << "the six was played: the same seat throws again";
  EXPECT_EQ(red->tokens[0]->currentIndex, 9);
  EXPECT_FALSE(GameController::IsTurnEnding());
}

TEST_F(TurnTest, ThePressRightAfterATurnEndedDoesNotRoll) {
  StartLocalFour();
  Player* red = Seat(0);
  Put(red->tokens[0], 3);
  GiveTurn(red);
  Roll(red, 2);
  Wait(0.45);        // landed: the turn is ending, the dice was made pressable again
  ASSERT_TRUE(red->isMyturn());
  ASSERT_TRUE(red->profile->diceButton->interactable);
  ClearSounds();
  red->profile->OnDiceClick();
  EXPECT_EQ(Played("diceMove"), 0);
  EXPECT_FALSE(red->profile->IsRolling());
  Wait(0.4);
  EXPECT_TRUE(Seat(1)->isMyturn());
}

TEST_F(TurnTest, FinishedSeatsAreSkipped) {
  StartLocalFour();
  for (int s : {1, 2}) {  // green, then yellow, finish their last token
    Player* seat = Seat(s);
    for (int k = 0; k < 3; ++k) Put(seat->tokens[static_cast<std::size_t>(k)], BoardLayout::kPathSquares - 1);
    Put(seat->tokens[3], BoardLayout::kPathSquares - 2);
    GiveTurn(seat);
    Roll(seat, 1);
    Wait(0.6);
    ASSERT_TRUE(seat->isWinner());
  }
  GiveTurn(Seat(0));
  Roll(Seat(0), 3);  // nothing to move: the turn passes
  Wait(0.4);
  EXPECT_TRUE(Seat(3)->isMyturn());
}

TEST_F(TurnTest, AComputerSeatPressesOneSecondAfterItsTurnStartsAndNeverLate) {
  StartTable(TotalPlayer::FOUR, TokenColor::RED, true, false);
  Player* com = Seat(1);
  GiveTurn(com);
  EXPECT_FALSE(com->profile->diceButton->interactable);
  ClearSounds();
  Wait(0.95);
  EXPECT_EQ(Played("diceMove"), 0);
  Wait(0.1);
  EXPECT_EQ(Played("diceMove"), 1);
  EXPECT_TRUE(com->profile->IsRolling());

  GiveTurn(Seat(2));
  GiveTurn(com);     // a fresh turn re-arms the press
  Wait(0.5);
  GiveTurn(Seat(0)); // the turn passes before the press
  ClearSounds();
  Wait(1.0);
  EXPECT_EQ(Played("diceMove"), 0);
}

}  // namespace
}  // namespace ludo
