/*
 * Starts a table for each combination of size, member colour and opponent kind, then checks who
 * sits where, under which name and as which player type. A two-seat table lists the member first
 * and then the seat opposite, two further in board order: blue, 3, faces green, 1. A four-seat
 * table keeps board order wherever the member sits. The number in an opponent's name is its
 * position in currentPlayers, so a green member sits between COM0 and COM2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/match/tests/match_fixture.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

struct SeatingCase {
  TotalPlayer total;
  TokenColor member;
  bool isCom;
  std::vector<int> seats;           // board indexes of currentPlayers, in order
  std::vector<std::string> names;   // their names
};

class SeatingTest : public MatchFixture, public ::testing::WithParamInterface<SeatingCase> {};

TEST_P(SeatingTest, SeatsAndNamesFollowTheChoices) {
  const SeatingCase& c = GetParam();
  StartTable(c.total, c.member, c.isCom, !c.isCom);
  ASSERT_EQ(controller->currentPlayers.size(), c.seats.size());
  for (std::size_t k = 0; k < c.seats.size(); ++k) {
    Player* seat = controller->currentPlayers[k];
    EXPECT_EQ(seat, Seat(c.seats[k])) << k;
    EXPECT_EQ(seat->username(), c.names[k]) << k;
    EXPECT_EQ(seat->profile->usernameText->text, c.names[k]) << k;
    const bool member = seat->color_ == c.member;
    // The condition reads as (member || !c.isCom): the member is a person at any table, the others
    // only where no computer plays.
    EXPECT_EQ(seat->playerType, member || !c.isCom ? PlayerType::Player : PlayerType::COM) << k;
    EXPECT_TRUE(seat->tokens[0]->gameObject().activeSelf());
    EXPECT_TRUE(seat->profile->dice->activeSelf());
  }
  for (int i = 0; i < 4; ++i) {
    bool in = false;
    for (int s : c.seats) in = in || s == i;
    if (!in) {
      EXPECT_FALSE(Seat(i)->tokens[0]->gameObject().activeSelf()) << "seat " << i << " keeps its tokens hidden";
    }
  }
  // Summing the flags catches both a table where nobody has the turn and one where two seats do.
  int turns = 0;
  for (Player* seat : controller->currentPlayers) turns += seat->isMyturn();
  EXPECT_EQ(turns, 1);
}

// Board order: 0 red, 1 green, 2 yellow, 3 blue.
INSTANTIATE_TEST_SUITE_P(
    Tables, SeatingTest,
    ::testing::Values(
        SeatingCase{TotalPlayer::TWO, TokenColor::BLUE, true, {3, 1}, {"me", "COM1"}},
        SeatingCase{TotalPlayer::TWO, TokenColor::RED, false, {0, 2}, {"me", "Player1"}},
        SeatingCase{TotalPlayer::TWO, TokenColor::YELLOW, true, {2, 0}, {"me", "COM1"}},
        SeatingCase{TotalPlayer::FOUR, TokenColor::GREEN, true, {0, 1, 2, 3}, {"COM0", "me", "COM2", "COM3"}},
        SeatingCase{TotalPlayer::FOUR, TokenColor::RED, false, {0, 1, 2, 3}, {"me", "Player1", "Player2", "Player3"}}));

using DefaultSeatingTest = MatchFixture;

TEST_F(DefaultSeatingTest, BeforeTableSetupTheMemberPlaysRedAtATwoSeatTableUnderTheEmptyName) {
  UserData::username = "";
  rt.runtime().scenes().LoadScene("Main");
  rt.Step(2);
  // This test loads the scene without StartTable, so it fetches the controller itself before using
  // it.
  controller = GameController::instance_;
  ASSERT_EQ(controller->currentPlayers.size(), 2u);
  EXPECT_EQ(controller->currentPlayers[0], Seat(0));
  EXPECT_EQ(controller->currentPlayers[1], Seat(2));
  EXPECT_EQ(Seat(0)->username(), "");
}

}  // namespace
}  // namespace ludo
