#include <gtest/gtest.h>

#include "client/match/board_layout.h"
#include "client/match/tests/match_fixture.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {
namespace {

using TokensTest = MatchFixture;
constexpr int kLast = BoardLayout::kPathSquares - 1;

TEST_F(TokensTest, HighlightNeedsEnoughSquaresLeftAndFinishesOnlyWithTheExactRoll) {
  StartLocalFour();
  Tokens* token = Seat(0)->tokens[0];
  for (int roll = 1; roll <= 6; ++roll) {
    Put(token, kLast - 3);  // three squares left
    Seat(0)->OnResetOnTurn();
    token->OnPlayerble(roll);
    EXPECT_EQ(token->canPlay, roll <= 3) << "roll " << roll;
    EXPECT_EQ(token->tokenIndicator->activeSelf(), roll <= 3) << "roll " << roll;
    EXPECT_FLOAT_EQ(token->transform().localScale.x, roll <= 3 ? 1.3f : 1.0f) << "roll " << roll;
  }

  // With 3 the token walks to the last home square and is home.
  Put(token, kLast - 3);
  Seat(0)->OnResetOnTurn();
  GiveTurn(Seat(0));
  Roll(Seat(0), 3);  // the only open token: it moves by itself
  EXPECT_TRUE(token->wayPoints.empty());
  Wait(0.7);
  EXPECT_TRUE(token->home);
  EXPECT_EQ(Seat(0)->totalHomeCount, 1);
  EXPECT_EQ(token->currentWaypointNum, BoardLayout::HomePlace(0, 5));

  for (int roll = 1; roll <= 6; ++roll) {
    token->OnOpen(roll);
    EXPECT_FALSE(token->canPlay) << "a finished token is never highlighted, roll " << roll;
  }
}

TEST_F(TokensTest, AClickWithoutHighlightOrASecondClickChangesNothing) {
  StartLocalFour();
  Player* seat = Seat(0);
  Put(seat->tokens[0], 4);
  Put(seat->tokens[1], 10);
  GiveTurn(seat);
  seat->tokens[2]->OnTokenClick();  // in base, not highlighted: nothing, also through its button
  EXPECT_FALSE(seat->tokens[2]->isOpen);

  Roll(seat, 2);  // two candidates: waits for a click
  ASSERT_TRUE(seat->tokens[0]->canPlay);
  ASSERT_TRUE(seat->tokens[0]->tokenButton->Click());
  EXPECT_EQ(seat->tokens[0]->currentIndex, 6);
  seat->tokens[0]->OnTokenClick();  // canPlay went with the first click
  EXPECT_FALSE(seat->tokens[1]->tokenButton->Click()) << "the seat's buttons are locked during the move";
  EXPECT_FALSE(seat->tokens[1]->tokenIndicator->activeSelf());
  EXPECT_EQ(seat->tokens[0]->currentIndex, 6);
  EXPECT_EQ(seat->tokens[1]->currentIndex, 10);
  EXPECT_EQ(seat->tokens[0]->wayPoints.size(), static_cast<std::size_t>(kLast - 6));
}

TEST_F(TokensTest, MoveotherTokenMovesOnlyTheTokenWithThatNumber) {
  StartLocalFour();
  Player* seat = Seat(1);
  Put(seat->tokens[2], 3);
  GiveTurn(seat);
  Roll(seat, 4);  // single candidate moves by itself
  Wait(1.0);
  // A board that replays moves judged elsewhere has no table: the tokens' own steps are the rules.
  seat->table = nullptr;
  seat->tokens[1]->MoveotherToken(2);  // not its number: stays in base
  EXPECT_FALSE(seat->tokens[1]->isOpen);
  seat->tokens[2]->MoveotherToken(2);
  EXPECT_EQ(seat->tokens[2]->currentIndex, 11);
}

TEST_F(TokensTest, ResetTokenPutsItBackInBaseWithItsWholePath) {
  StartLocalFour();
  Tokens* token = Seat(2)->tokens[3];
  Put(token, 20);
  token->ResetPosition();
  token->ResetToken();
  EXPECT_FALSE(token->isOpen);
  EXPECT_FALSE(token->isSafe);
  EXPECT_EQ(token->currentWaypointNum, -1);
  EXPECT_EQ(token->wayPoints, Seat(2)->wayPoints);
  ASSERT_EQ(token->reversePoints.size(), 1u);
  EXPECT_EQ(token->reversePoints[0], token->startPoition);
  EXPECT_EQ(token->transform().parent(), Seat(2)->tokensParent);
  EXPECT_FALSE(Seat(2)->open()) << "no token of the seat is out any more";
}

TEST_F(TokensTest, TokensSharingASquareAreSpreadSoEachCanBeSeenAndCloseUpWhenOneLeaves) {
  StartLocalFour();
  Tokens* a = Seat(0)->tokens[0];
  Tokens* b = Seat(0)->tokens[1];
  Put(a, 10);
  Put(b, 10);
  Wait(0.1);
  const Rect square = a->transform().parent()->WorldRect();
  const Vec3 pa = a->transform().position(), pb = b->transform().position();
  EXPECT_GT(Vec3::Distance(pa, pb), square.width / 3) << "two tokens on one square stand apart";
  for (Vec3 p : {pa, pb}) EXPECT_TRUE(square.Contains({p.x, p.y})) << "and both on the square";

  Put(b, 12);  // one walks on: the other is alone again, in the middle
  Wait(0.1);
  const Vec3 centre = a->transform().parent()->position();
  EXPECT_NEAR(a->transform().position().x, centre.x, 0.01f);
  EXPECT_NEAR(a->transform().position().y, centre.y, 0.01f);
}

}  // namespace
}  // namespace ludo
