/*
 * Checks the table rule by rule from positions and rolls written out by hand, complementing play
 * at random with cases whose numbers can be followed on paper. A test usually builds a table,
 * places tokens with SetStep, gives the turn with SetTurn, then rolls and moves through Play,
 * which fails if either is refused. Dice are scripted: an unlisted draw is a failure, so the tests
 * also show when the table must leave the dice alone. Moves never pass the turn, so tests call
 * EndTurn themselves.
 */
#include "rules/table.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace ludo::rules {
namespace {

constexpr int RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3;

// Dice that give the values a test lists, in order (for the replaced third six).
class ListedDice final : public Dice {
 public:
  // With no values listed, a draw fails the test. Passing such dice therefore asserts that the
  // rolled face is kept as it is.
  explicit ListedDice(std::deque<int> values = {}) : values_(std::move(values)) {}
  int Draw(int min, int maxExclusive) override {
    if (values_.empty()) {
      ADD_FAILURE() << "an unexpected draw";
      // Returned after the failure is recorded, so the test can run on without reading an empty
      // queue.
      return min;
    }
    const int value = values_.front();
    values_.pop_front();
    // The listed value must lie in the range the table asked for, which catches both a wrong test
    // list and a wrong range.
    EXPECT_GE(value, min);
    EXPECT_LT(value, maxExclusive);
    return value;
  }

 private:
  std::deque<int> values_;
};

Table FourSeats() { return Table(Table::StandardSeats(4, RED)); }

// Rolls `face` for the turn seat and moves `token`; fails the test if either is refused.
MoveResult Play(Table& table, int face, int token, Dice& dice) {
  // Expects the face back unchanged, so a turn's third six cannot go through here; tests of
  // redrawn values call Roll directly. EXPECT is used because ASSERT does not compile in a
  // function that returns a value.
  EXPECT_EQ(table.Roll(face, dice), face);
  MoveResult result = table.Move(table.turnSeat(), token);
  EXPECT_TRUE(result.legal) << "face " << face << " token " << token;
  return result;
}

// The second argument is a position in the turn order, not a seat: 2 means YELLOW here, although
// GREEN is seat number 2.
TEST(TableTest, StartsWithEveryTokenInBaseAndTheTurnWhereAsked) {
  const Table table(Table::StandardSeats(4, RED), 2);
  EXPECT_EQ(table.seatCount(), 4);
  EXPECT_EQ(table.SeatInTurnOrder(0), RED);
  EXPECT_EQ(table.SeatInTurnOrder(1), GREEN);
  EXPECT_EQ(table.SeatInTurnOrder(2), YELLOW);
  EXPECT_EQ(table.SeatInTurnOrder(3), BLUE);
  EXPECT_EQ(table.turnSeat(), YELLOW);
  for (int seat = 0; seat < kSeats; ++seat) {
    for (int token = 0; token < kTokens; ++token) EXPECT_EQ(table.Step(seat, token), kBase);
    EXPECT_FALSE(table.IsOpen(seat));
  }
  EXPECT_EQ(Table::StandardSeats(2, GREEN), (std::vector<int>{GREEN, BLUE}));
  EXPECT_EQ(Table::StandardSeats(2, YELLOW), (std::vector<int>{YELLOW, RED}));
}

TEST(TableTest, RefusesTablesThatCannotBePlayed) {
  // No seats, a single seat, a repeated colour, a colour past either end of 0..3, and five seats.
  const std::vector<std::vector<int>> bad = {{}, {RED}, {RED, RED}, {RED, 4}, {RED, -1}, {0, 1, 2, 3, 0}};
  for (const auto& seats : bad) {
    Table table(seats);
    EXPECT_EQ(table.seatCount(), 0);
    EXPECT_EQ(table.turnSeat(), -1);
    ListedDice dice;
    EXPECT_EQ(table.Roll(6, dice), 0);
  }
  // Two seats have positions 0 and 1, so 2 is just outside.
  EXPECT_EQ(Table(std::vector<int>{RED, YELLOW}, 2).seatCount(), 0) << "first turn outside the seats";
}

// The movable tokens for a roll: a six brings a token out of its base, a token on the board moves
// only if the value does not pass the last square, and a finished token never moves.
TEST(TableTest, MovableTokensForARoll) {
  struct Case {
    const char* what;
    std::array<int, 4> steps;
    int roll;
    std::vector<int> movable;
  };
  // The limit is step + roll <= 56. A token on 51 cannot use a six, since 51 + 6 = 57, while one
  // on 53 can use a 3 but not a 4.
  const Case cases[] = {
      {"all in base, 1 to 5: nothing", {-1, -1, -1, -1}, 5, {}},
      {"all in base, a six: all four", {-1, -1, -1, -1}, 6, {0, 1, 2, 3}},
      {"one out, not a six: only it", {-1, 10, -1, -1}, 4, {1}},
      {"a six: base tokens and open ones with room", {-1, 10, 51, -1}, 6, {0, 1, 3}},
      {"three squares left: 3 moves it", {53, -1, -1, -1}, 3, {0}},
      {"three squares left: 4 does not", {53, -1, -1, -1}, 4, {}},
      {"three squares left and a six: only the base tokens", {53, -1, -1, -1}, 6, {1, 2, 3}},
      {"finished tokens never move", {56, 56, 56, 55}, 1, {3}},
      {"finished tokens never move, even on a six", {56, 56, 56, 56}, 6, {}},
      {"the entry square is step 0: a five goes to 5", {0, -1, -1, -1}, 5, {0}},
  };
  for (const Case& c : cases) {
    Table table = FourSeats();
    // The turn is RED's throughout: Movable answers for a seated seat whether or not it holds the
    // turn.
    for (int token = 0; token < kTokens; ++token) table.SetStep(GREEN, token, c.steps[static_cast<std::size_t>(token)]);
    const TokenSet set = table.Movable(GREEN, c.roll);
    std::vector<int> got;
    for (int i = 0; i < set.size(); ++i) got.push_back(set.Nth(i));
    EXPECT_EQ(got, c.movable) << c.what;
  }
}

// The same rule for one token, for boards that keep their tokens' steps themselves.
TEST(TableTest, OneTokensRuleAgreesWithTheTable) {
  for (int step = kBase; step <= kHomeStep; ++step) {
    for (int roll = 1; roll <= 6; ++roll) {
      Table table = FourSeats();
      table.SetStep(BLUE, 2, step);
      EXPECT_EQ(CanMoveFrom(step, roll), table.CanMove(BLUE, 2, roll)) << step << " " << roll;
      if (!CanMoveFrom(step, roll)) continue;
      // A new table gives the turn to RED, and BLUE's move would be refused without this. It also
      // leaves the sixes at zero, so a roll of 6 is kept and nothing is drawn.
      table.SetTurn(BLUE);
      ListedDice dice;
      table.Roll(roll, dice);
      EXPECT_EQ(table.Move(BLUE, 2).toStep, StepAfter(step, roll));
    }
  }
  // Outside the ranges the answer is a plain refusal: a step past home, or a roll of 0.
  EXPECT_FALSE(CanMoveFrom(kHomeStep + 1, 1));
  EXPECT_FALSE(CanMoveFrom(3, 0));
}

// One move, from a position, for a roll: where the token goes, what it walks over and what follows.
TEST(TableTest, OneMoveAndWhatFollows) {
  struct Token { int seat, token, step; };
  struct Case {
    const char* what;
    std::vector<Token> position;
    int seat, face, token;
    int to;
    std::vector<int> walked;
    std::vector<Token> captured;  // seat, token, the step it stood on
    bool finished, throwsAgain;
  };
  // Steps are relative to the seat, so the meeting squares need converting. GREEN's 44 is 13 + 44
  // = 57, or square 5; BLUE's 18 is 39 + 18 = 57, the same square; RED's step 5 is square 5
  // itself. Likewise GREEN's 47 is the star on 8, and BLUE's 26 is GREEN's entry on 13. RED's step
  // 51 is place 52, the first of its column, which is why 51 is missing from its walk.
  const Case cases[] = {
      {"entering walks onto the entry square alone and throws again", {}, GREEN, 6, 2, 0, {13}, {}, false, true},
      {"a plain move walks every square", {{RED, 0, 3}}, RED, 4, 0, 7, {4, 5, 6, 7}, {}, false, false},
      {"a six on the board throws again", {{RED, 0, 3}}, RED, 6, 0, 9, {4, 5, 6, 7, 8, 9}, {}, false, true},
      {"the track wraps from 51 to 0", {{BLUE, 0, 10}}, BLUE, 5, 0, 15, {50, 51, 0, 1, 2}, {}, false, false},
      {"into the home column", {{RED, 1, 48}}, RED, 5, 1, 53, {49, 50, 52, 53, 54}, {}, false, false},
      {"the exact roll finishes and throws again", {{YELLOW, 3, 53}}, YELLOW, 3, 3, 56, {67, 68, 69}, {}, true, true},
      {"a capture sends the token back and throws again",
       {{RED, 0, 3}, {GREEN, 1, 44}}, RED, 2, 0, 5, {4, 5}, {{GREEN, 1, 44}}, false, true},
      {"only the first token of a seat on the square is captured",
       {{RED, 0, 3}, {GREEN, 1, 44}, {GREEN, 3, 44}}, RED, 2, 0, 5, {4, 5}, {{GREEN, 1, 44}}, false, true},
      {"a token of each of two seats on the square: both captured",
       {{RED, 0, 3}, {GREEN, 2, 44}, {BLUE, 0, 18}}, RED, 2, 0, 5, {4, 5}, {{GREEN, 2, 44}, {BLUE, 0, 18}}, false, true},
      {"own tokens are never captured", {{RED, 0, 3}, {RED, 1, 5}}, RED, 2, 0, 5, {4, 5}, {}, false, false},
      {"the star square is safe", {{RED, 0, 3}, {GREEN, 1, 47}}, RED, 5, 0, 8, {4, 5, 6, 7, 8}, {}, false, false},
      {"entering onto an opponent on the entry square captures nothing",
       {{BLUE, 0, 26}}, GREEN, 6, 0, 0, {13}, {}, false, true},
      {"passing over an opponent captures nothing", {{RED, 0, 3}, {GREEN, 1, 44}}, RED, 4, 0, 7, {4, 5, 6, 7}, {}, false, false},
      {"home columns of different seats never meet", {{RED, 0, 52}, {GREEN, 0, 52}}, RED, 1, 0, 53, {54}, {}, false, false},
  };
  for (const Case& c : cases) {
    Table table = FourSeats();
    // Tokens a case does not list stay in their bases.
    for (const Token& t : c.position) table.SetStep(t.seat, t.token, t.step);
    table.SetTurn(c.seat);
    ListedDice dice;
    const MoveResult r = Play(table, c.face, c.token, dice);
    EXPECT_EQ(r.toStep, c.to) << c.what;
    EXPECT_EQ(table.Step(c.seat, c.token), c.to) << c.what;
    std::vector<int> walked;
    for (int i = 0; i < r.walkedCount; ++i) walked.push_back(r.WalkedPlace(i));
    EXPECT_EQ(walked, c.walked) << c.what;
    EXPECT_EQ(r.landingPlace, c.walked.back()) << c.what;
    // Must be an ASSERT: the loop below indexes the result by the expected count.
    ASSERT_EQ(r.capturedCount, static_cast<int>(c.captured.size())) << c.what;
    for (std::size_t i = 0; i < c.captured.size(); ++i) {
      EXPECT_EQ(r.captured[i].seat, c.captured[i].seat) << c.what;
      EXPECT_EQ(r.captured[i].token, c.captured[i].token) << c.what;
      EXPECT_EQ(r.captured[i].fromStep, c.captured[i].step) << c.what;
      EXPECT_EQ(table.Step(c.captured[i].seat, c.captured[i].token), kBase) << c.what;
    }
    EXPECT_EQ(r.finished, c.finished) << c.what;
    EXPECT_EQ(r.throwsAgain, c.throwsAgain) << c.what;
    EXPECT_EQ(table.turnSeat(), c.seat) << "a move never passes the turn by itself: " << c.what;
    EXPECT_EQ(table.roll(), 0) << "the value is used up: " << c.what;
  }
}

TEST(TableTest, TokensOfAnySeatsShareEachSafeSquare) {
  // GREEN's step for a square is its distance from 13. Adding 52 before the modulo keeps it from
  // going negative: square 8 gives -5 + 52 = 47.
  for (int square : {0, 8, 13, 21, 26, 34, 39, 47}) {
    Table table = FourSeats();
    // GREEN waits on the safe square; RED arrives there by two squares (by entering, on its own).
    table.SetStep(GREEN, 0, (square - 13 + kTrackSquares) % kTrackSquares);
    // RED enters at 0, so its steps on the track equal the square numbers, and two less is its
    // starting step. Square 0 has no step before it and can only be reached by entering with a
    // six.
    if (square != 0) table.SetStep(RED, 0, square - 2);
    table.SetTurn(RED);
    ListedDice dice;
    const MoveResult r = square == 0 ? Play(table, 6, 0, dice) : Play(table, 2, 0, dice);
    EXPECT_EQ(r.landingPlace, square);
    EXPECT_TRUE(r.landedSafe) << square;
    EXPECT_EQ(r.capturedCount, 0) << square;
    EXPECT_EQ(table.Place(GREEN, 0), square);
  }
}

TEST(TableTest, TheMovesAreRefusedOutOfTurnWithoutARollOrForATokenThatCannotMove) {
  Table table = FourSeats();
  ListedDice dice;
  table.SetStep(RED, 0, 10);
  EXPECT_FALSE(table.Move(RED, 0).legal) << "no roll yet";
  ASSERT_EQ(table.Roll(3, dice), 3);
  // The refused second roll must not overwrite the waiting 3, as the move from 10 to 13 further
  // down confirms.
  EXPECT_EQ(table.Roll(4, dice), 0) << "a value is still waiting to be played";
  EXPECT_FALSE(table.IsLegal(GREEN, 0));
  EXPECT_FALSE(table.Move(GREEN, 0).legal) << "not GREEN's turn";
  EXPECT_FALSE(table.Move(RED, 1).legal) << "a base token needs a six";
  // CanMove checks the token's range before it reads a step, so 7 is refused rather than read out
  // of bounds.
  EXPECT_FALSE(table.Move(RED, 7).legal);
  EXPECT_EQ(table.Step(RED, 0), 10);
  EXPECT_TRUE(table.Move(RED, 0).legal);
  EXPECT_FALSE(table.Move(RED, 0).legal) << "the value is used up";
  EXPECT_EQ(table.Step(RED, 0), 13);
  // The 3 has been played by now, so no waiting value can cause these refusals; they come from the
  // face alone.
  for (int bad : {0, 7, -6}) EXPECT_EQ(table.Roll(bad, dice), 0);
}

TEST(TableTest, AnUnplayableRollIsLostWhenTheTurnEnds) {
  Table table = FourSeats();
  ListedDice dice;
  ASSERT_EQ(table.Roll(3, dice), 3);
  EXPECT_TRUE(table.Movable(RED, 3).empty()) << "all in base";
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), GREEN);
  EXPECT_EQ(table.roll(), 0);
  // A six that no token can use: three home, one four squares short.
  for (int token = 0; token < 3; ++token) table.SetStep(GREEN, token, kHomeStep);
  // 52 + 6 = 58 passes the last step, 56, so this token cannot use the six either.
  table.SetStep(GREEN, 3, 52);
  ASSERT_EQ(table.Roll(6, dice), 6);
  EXPECT_TRUE(table.Movable(GREEN, 6).empty());
  EXPECT_FALSE(table.IsLegal(GREEN, 3));
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), YELLOW);
  EXPECT_EQ(table.sixes(), 0);
}

TEST(TableTest, TheThirdSixOfATurnIsDrawnAgainFromOneToFive) {
  Table table = FourSeats();
  // The 4 replaces the third six and the 2 replaces the throw after it. The first two sixes must
  // draw nothing, or the list would run out early.
  ListedDice dice({4, 2});
  Play(table, 6, 0, dice);  // enters
  Play(table, 6, 0, dice);  // second six: step 6
  EXPECT_EQ(table.sixes(), 2);
  EXPECT_EQ(table.Roll(6, dice), 4) << "the third six is replaced";
  EXPECT_EQ(table.sixes(), 3);
  // Placed while the 4 is waiting. SetStep changes nothing but the token, so RED can still play
  // from 6 to 10.
  table.SetStep(GREEN, 0, 49);  // RED's step 10 is GREEN's 49
  MoveResult r = table.Move(RED, 0);
  ASSERT_TRUE(r.legal);
  EXPECT_EQ(r.toStep, 10);
  ASSERT_EQ(r.capturedCount, 1);
  EXPECT_TRUE(r.throwsAgain) << "the capture gives another throw";
  // The turn goes on: still three sixes counted, so any face is drawn from 1 to 5.
  EXPECT_EQ(table.Roll(3, dice), 2);
  EXPECT_TRUE(table.Move(RED, 0).legal);
  table.EndTurn();
  // EndTurn has passed the turn to GREEN; this hands it back to RED with no sixes. Both listed
  // values are used up, so the next six must be kept without a draw.
  table.SetTurn(RED);
  EXPECT_EQ(table.Roll(6, dice), 6) << "a new turn counts from zero";
  EXPECT_EQ(table.sixes(), 1);
}

// Ordinary moves from the start, on a four-seat table: RED stacks two tokens on track square 2,
// BLUE lands there and takes the first of them, then YELLOW lands there and takes BLUE's token and
// RED's second one with one move.
TEST(TableTest, OneMoveCapturesTokensOfTwoSeatsAfterOrdinaryPlay) {
  Table table = FourSeats();
  ListedDice dice;
  struct Turn { int seat; std::vector<std::pair<int, int>> moves; };  // (face, token); none: time out
  // RED enters two tokens and brings each to square 2. YELLOW goes 26, 31, 36, 41 and BLUE 39, 44,
  // 49, then 49 + 5 = 54, which wraps to 2. No turn has more than two sixes, so the empty dice are
  // never asked.
  const std::vector<Turn> turns = {
      {RED, {{6, 0}, {6, 1}, {2, 0}}}, {GREEN, {}}, {YELLOW, {{6, 0}, {5, 0}}}, {BLUE, {{6, 0}, {5, 0}}},
      {RED, {{2, 1}}}, {GREEN, {}}, {YELLOW, {{5, 0}}}, {BLUE, {{5, 0}}},
      {RED, {}}, {GREEN, {}}, {YELLOW, {{5, 0}}}, {BLUE, {{5, 0}}},  // BLUE lands on square 2
  };
  MoveResult last;
  for (const Turn& turn : turns) {
    ASSERT_EQ(table.turnSeat(), turn.seat);
    for (auto [face, token] : turn.moves) last = Play(table, face, token, dice);
    // Needed after each list, including the empty ones, because a move leaves the turn with its
    // seat.
    table.EndTurn();
  }
  ASSERT_EQ(last.seat, BLUE);
  ASSERT_EQ(last.capturedCount, 1);
  EXPECT_EQ(last.captured[0].seat, RED);
  EXPECT_EQ(last.captured[0].token, 0);
  // RED's second token survives BLUE's landing, since a seat loses one token to a move.
  EXPECT_EQ(table.Place(RED, 1), 2);
  EXPECT_EQ(table.Place(BLUE, 0), 2);
  // RED and BLUE let their turns run out and stay on square 2, while YELLOW walks from 41 to 46
  // and 51. The list ends after GREEN so that YELLOW is next, and its 3 gives 51 + 3 = 54, again
  // square 2.
  for (const Turn& turn : std::vector<Turn>{{RED, {}}, {GREEN, {}}, {YELLOW, {{5, 0}}}, {BLUE, {}},
                                            {RED, {}}, {GREEN, {}}, {YELLOW, {{5, 0}}}, {BLUE, {}},
                                            {RED, {}}, {GREEN, {}}}) {
    ASSERT_EQ(table.turnSeat(), turn.seat);
    for (auto [face, token] : turn.moves) Play(table, face, token, dice);
    table.EndTurn();
  }
  ASSERT_EQ(table.turnSeat(), YELLOW);
  const MoveResult r = Play(table, 3, 0, dice);
  EXPECT_EQ(r.landingPlace, 2);
  ASSERT_EQ(r.capturedCount, 2);
  // Captures are listed in turn order, so RED comes before BLUE. RED's token is 1 because token 0
  // is already back in base.
  EXPECT_EQ(r.captured[0].seat, RED);
  EXPECT_EQ(r.captured[0].token, 1);
  EXPECT_EQ(r.captured[0].fromStep, 2);
  EXPECT_EQ(r.captured[1].seat, BLUE);
  EXPECT_EQ(r.captured[1].token, 0);
  // BLUE's own count for the shared square: 39 + 15 = 54, which is 2 on the track.
  EXPECT_EQ(r.captured[1].fromStep, 15);
  EXPECT_TRUE(r.throwsAgain);
  EXPECT_FALSE(table.IsOpen(RED));
  EXPECT_FALSE(table.IsOpen(BLUE));
}

// Sets a seat up one square short of finishing its last token.
void AlmostFinished(Table& table, int seat) {
  for (int token = 0; token < 3; ++token) table.SetStep(seat, token, kHomeStep);
  table.SetStep(seat, 3, kHomeStep - 1);
}

TEST(TableTest, AtTwoSeatsTheFirstToFinishWinsAndTheGameEnds) {
  Table table(Table::StandardSeats(2, BLUE));
  AlmostFinished(table, GREEN);
  // BLUE is first in this table's order, so GREEN has to be given the turn.
  table.SetTurn(GREEN);
  ListedDice dice;
  const MoveResult r = Play(table, 1, 3, dice);
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.seatFinished);
  EXPECT_EQ(r.place, 1);
  EXPECT_TRUE(r.gameOver);
  EXPECT_FALSE(r.throwsAgain);
  EXPECT_TRUE(table.gameOver());
  EXPECT_EQ(table.PlaceOf(GREEN), 1);
  EXPECT_EQ(table.PlaceOf(BLUE), 0) << "the last seat gets no place";
  EXPECT_EQ(table.Roll(6, dice), 0) << "nothing is played after the end";
  table.EndTurn();
  // EndTurn does nothing once the game is over, so the turn stays with GREEN even though it has
  // finished.
  EXPECT_EQ(table.turnSeat(), GREEN);
}

TEST(TableTest, AtFourSeatsPlacesGoInFinishingOrderAndFinishedSeatsAreSkipped) {
  Table table = FourSeats();
  ListedDice dice;
  AlmostFinished(table, GREEN);
  AlmostFinished(table, BLUE);
  AlmostFinished(table, RED);
  // The turn order is RED, GREEN, YELLOW, BLUE, so starting at GREEN lets the turn come round past
  // finished seats. YELLOW is not set up and merely passes.
  table.SetTurn(GREEN);
  MoveResult r = Play(table, 1, 3, dice);
  EXPECT_TRUE(r.seatFinished);
  EXPECT_EQ(r.place, 1);
  EXPECT_FALSE(r.gameOver);
  EXPECT_FALSE(r.throwsAgain) << "finishing the last token gives no throw: the seat is done";
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), YELLOW);
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), BLUE);
  r = Play(table, 1, 3, dice);
  EXPECT_EQ(r.place, 2);
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), RED) << "BLUE is done; RED comes round";
  table.EndTurn();
  EXPECT_EQ(table.turnSeat(), YELLOW) << "GREEN and BLUE are skipped";
  // From YELLOW the next position is BLUE, who has finished, so the search wraps to RED.
  table.EndTurn();
  r = Play(table, 1, 3, dice);
  EXPECT_EQ(r.place, 3);
  // Three of four seats are done, which ends the game with YELLOW still in play.
  EXPECT_TRUE(r.gameOver);
  const std::vector<int> order(table.FinishingOrder().begin(), table.FinishingOrder().end());
  EXPECT_EQ(order, (std::vector<int>{GREEN, BLUE, RED}));
  EXPECT_EQ(table.PlaceOf(YELLOW), 0);
}

}  // namespace
}  // namespace ludo::rules
