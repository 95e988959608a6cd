// Thousands of seeded matches played on the table alone, every step checked against a plain model of
// the board written here from the rules as a player knows them: the squares a token still has ahead
// and the squares it has walked (its base first), captures by looking at who stands where.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "rules/table.h"

namespace ludo::rules {
namespace {

// Square names of the model: the 52 track squares are 0..51 clockwise from RED's entry; the home
// column of a seat is 100 * (seat + 1) + j; the base is -1.
constexpr int kModelBase = -1;
// Indexed by seat number, not by turn order, so 39 (BLUE) comes second.
const int kEntry[4] = {0, 39, 13, 26};  // RED, BLUE, GREEN, YELLOW
const std::vector<int> kSafe = {0, 8, 13, 21, 26, 34, 39, 47};

// A move takes squares from the front of `ahead` and appends them to `behind`. No step number is
// stored, so the model cannot share an arithmetic slip with the table.
struct ModelToken {
  std::vector<int> ahead;   // squares still ahead, next first
  std::vector<int> behind;  // the base, then every square walked
  // SendHome leaves this count alone, so a token that finished, was wrongly sent back and finished
  // again would show 2.
  int arrivals = 0;         // times it reached the end of its path
};

// Knows the tokens and the finishing order, but not whose turn it is or how many sixes were
// rolled; PlayCheckedMatch keeps those. Paths exist for four seats even in a two-seat match, where
// `order` limits which seats are looked at.
struct Model {
  std::array<std::vector<int>, 4> path;
  std::array<std::array<ModelToken, 4>, 4> tokens;
  std::vector<int> order;     // seats in turn order
  std::vector<int> finished;  // seats in finishing order

  explicit Model(const std::vector<int>& seats) : order(seats) {
    for (int seat = 0; seat < 4; ++seat) {
      int square = kEntry[seat];
      // One square fewer than the full track, because a token turns into its column before it
      // would reach the square behind its entry. GREEN walks 13 to 51, then 0 to 11.
      for (int k = 0; k < 51; ++k) {
        path[seat].push_back(square);
        square = square == 51 ? 0 : square + 1;
      }
      for (int j = 0; j < 6; ++j) path[seat].push_back(100 * (seat + 1) + j);
      // Must follow both loops above, since SendHome copies the seat's complete path into `ahead`.
      for (ModelToken& token : tokens[seat]) SendHome(seat, token);
    }
  }
  void SendHome(int seat, ModelToken& token) {
    token.ahead = path[seat];
    token.behind = {kModelBase};
  }
  // `behind` holds at least the base, so back() is valid for a token that has not moved.
  static int Stand(const ModelToken& token) { return token.behind.back(); }
  static bool InBase(const ModelToken& token) { return token.behind.size() == 1; }
  bool Done(int seat) const { return std::count(finished.begin(), finished.end(), seat) > 0; }
  bool CanMove(int seat, int t, int roll) const {
    const ModelToken& token = tokens[seat][t];
    if (token.ahead.empty()) return false;
    if (InBase(token)) return roll == 6;
    // The exact-finish rule expressed as a length: with three squares ahead, a 3 is playable and a
    // 4 is not.
    return static_cast<int>(token.ahead.size()) >= roll;
  }
  int NextSeat(int seat) const {
    const auto at = std::find(order.begin(), order.end(), seat) - order.begin();
    // k runs up to the full size, so the seat itself is tried last, after the others in turn
    // order. The modulo wraps from the last position to the first.
    for (std::size_t k = 1; k <= order.size(); ++k) {
      const int next = order[(static_cast<std::size_t>(at) + k) % order.size()];
      if (!Done(next)) return next;
    }
    return -1;
  }
};

// The two lists of a token always make up the whole path, the base in front.
void CheckLists(const Model& model, int seat, int t) {
  // The ASSERT macros leave only this helper, not the match that called it. PlayCheckedMatch
  // therefore asks HasFailure after the checks.
  const ModelToken& token = model.tokens[seat][t];
  ASSERT_EQ(token.behind.front(), kModelBase);
  ASSERT_EQ(token.behind.size() + token.ahead.size(), model.path[seat].size() + 1);
  ASSERT_TRUE(std::equal(token.behind.begin() + 1, token.behind.end(), model.path[seat].begin()));
  ASSERT_TRUE(std::equal(token.ahead.begin(), token.ahead.end(), model.path[seat].begin() + (token.behind.size() - 1)));
}

void CheckSameBoard(const Model& model, const Table& table) {
  for (int seat : model.order) {
    for (int t = 0; t < 4; ++t) {
      const ModelToken& token = model.tokens[seat][t];
      // `behind` counts the base and the squares walked: size 1 is step -1, size 2 is the entry at
      // step 0.
      ASSERT_EQ(table.Step(seat, t), static_cast<int>(token.behind.size()) - 2) << "seat " << seat << " token " << t;
      const int stand = Model::Stand(token);
      // Column squares have model names from 100 up, which differ from the table's places, so only
      // track squares can be compared by number.
      if (stand >= 0 && stand < 52) {
        ASSERT_EQ(table.Place(seat, t), stand);
      }
    }
  }
}

// One match; returns the number of moves made.
int PlayCheckedMatch(std::uint64_t seed) {
  // A generator of its own for seats, time-outs and token choices, so these picks do not consume
  // dice values. Both start from `seed`, so a failing seed replays the same match.
  std::mt19937_64 choose(seed * 7919 + 1);
  SeededDice dice(seed);
  const int seats = choose() % 3 == 0 ? 2 : 4;
  const std::vector<int> order = Table::StandardSeats(seats, static_cast<int>(choose() % 4));
  const int first = static_cast<int>(choose() % static_cast<unsigned>(seats));
  Table table(order, first);
  Model model(order);
  int turn = order[static_cast<std::size_t>(first)];
  int sixes = 0;
  int moves = 0;
  while (!table.gameOver()) {
    EXPECT_LT(moves, 20000) << "seed " << seed << ": the match does not end";
    if (moves >= 20000) return moves;
    EXPECT_EQ(table.turnSeat(), turn) << "seed " << seed;
    // Now and then a turn runs out before its roll.
    if (choose() % 50 == 0) {
      table.EndTurn();
      turn = model.NextSeat(turn);
      sixes = 0;
      continue;
    }
    const int face = dice.Face();
    const int value = table.Roll(face, dice);
    // Counted from the face, not the value, because the table may have replaced the value. With
    // two sixes so far, a face of 6 makes three here, and the check below already expects 1 to 5
    // for this throw. Later faces of the turn are redrawn as well, so they are not compared.
    if (face == 6) ++sixes;
    if (sixes >= 3) {
      EXPECT_TRUE(value >= 1 && value <= 5) << "seed " << seed << ": from the third six on, 1 to 5";
    } else {
      EXPECT_EQ(value, face) << "seed " << seed;
    }
    std::vector<int> movable;
    for (int t = 0; t < 4; ++t) {
      if (model.CanMove(turn, t, value)) movable.push_back(t);
    }
    const TokenSet got = table.Movable(turn, value);
    // Equal sizes plus membership of each expected token prove that the two sets are the same.
    EXPECT_EQ(got.size(), static_cast<int>(movable.size())) << "seed " << seed;
    for (int t : movable) EXPECT_TRUE(got.Has(t)) << "seed " << seed << " token " << t;
    if (movable.empty()) {
      table.EndTurn();
      turn = model.NextSeat(turn);
      sixes = 0;
      continue;
    }
    const int t = movable[choose() % movable.size()];
    const MoveResult result = table.Move(turn, t);
    ++moves;
    EXPECT_TRUE(result.legal) << "seed " << seed;

    // The model's move.
    ModelToken& token = model.tokens[turn][t];
    const int squares = Model::InBase(token) ? 1 : value;
    // Copied before the erase, since these squares are needed for `behind` and later for comparing
    // the walked places. CanMove has already ensured that `ahead` is long enough.
    std::vector<int> walked(token.ahead.begin(), token.ahead.begin() + squares);
    token.ahead.erase(token.ahead.begin(), token.ahead.begin() + squares);
    token.behind.insert(token.behind.end(), walked.begin(), walked.end());
    const int landing = Model::Stand(token);
    std::vector<std::pair<int, int>> captured;
    const bool safe = std::count(kSafe.begin(), kSafe.end(), landing) > 0;
    if (landing < 52 && !safe) {
      // Goes through the seats in turn order from its first position, not from the mover. The
      // captures are compared index by index below, so the table must report them in this order.
      for (int other : model.order) {
        if (other == turn) continue;
        for (int u = 0; u < 4; ++u) {
          if (Model::Stand(model.tokens[other][u]) == landing) {
            model.SendHome(other, model.tokens[other][u]);
            captured.push_back({other, u});
            // One token per seat: a second one of the same seat on this square stays.
            break;
          }
        }
      }
    }
    const bool finished = token.ahead.empty();
    token.arrivals += finished;
    bool seat_done = false;
    if (finished) {
      seat_done = std::all_of(model.tokens[turn].begin(), model.tokens[turn].end(),
                              [](const ModelToken& k) { return k.ahead.empty(); });
      if (seat_done) model.finished.push_back(turn);
    }
    // With four seats this becomes true at the third finisher, with two seats at the first.
    const bool over = model.finished.size() + 1 >= model.order.size();
    // Uses the value, not the face, so a third six replaced by a 4 earns no throw by itself.
    const bool again = !seat_done && (value == 6 || finished || !captured.empty());

    EXPECT_EQ(result.walkedCount, static_cast<int>(walked.size())) << "seed " << seed;
    for (int i = 0; i < result.walkedCount && i < static_cast<int>(walked.size()); ++i) {
      if (walked[static_cast<std::size_t>(i)] < 52) {
        EXPECT_EQ(result.WalkedPlace(i), walked[static_cast<std::size_t>(i)]) << "seed " << seed;
      } else {
        EXPECT_GE(result.WalkedPlace(i), 52) << "seed " << seed;
      }
    }
    EXPECT_EQ(result.landedSafe, safe) << "seed " << seed;
    EXPECT_EQ(result.capturedCount, static_cast<int>(captured.size())) << "seed " << seed;
    // Bounded by both sizes, so a count mismatch reported just above does not lead to a read past
    // the end.
    for (std::size_t i = 0; i < captured.size() && i < result.Captured().size(); ++i) {
      EXPECT_EQ(result.Captured()[i].seat, captured[i].first) << "seed " << seed;
      EXPECT_EQ(result.Captured()[i].token, captured[i].second) << "seed " << seed;
    }
    EXPECT_EQ(result.finished, finished) << "seed " << seed;
    EXPECT_EQ(result.seatFinished, seat_done) << "seed " << seed;
    if (seat_done) {
      EXPECT_EQ(result.place, static_cast<int>(model.finished.size())) << "seed " << seed;
    }
    EXPECT_EQ(result.gameOver, over) << "seed " << seed;
    EXPECT_EQ(result.throwsAgain, again) << "seed " << seed;
    CheckLists(model, turn, t);
    for (const auto& [seat, u] : captured) CheckLists(model, seat, u);
    CheckSameBoard(model, table);
    // Stops at the first disagreement, because later turns would start from boards that already
    // differ.
    if (::testing::Test::HasFailure()) return moves;
    if (over) break;
    // A seat that finished without ending the game also arrives here. It is already in
    // model.finished, so NextSeat skips it.
    if (!again) {
      table.EndTurn();
      turn = model.NextSeat(turn);
      sixes = 0;
    }
  }
  // The end: all seats but one finished, each of their tokens home exactly once; places in order.
  EXPECT_TRUE(table.gameOver());
  EXPECT_EQ(model.finished.size() + 1, model.order.size());
  for (std::size_t i = 0; i < model.finished.size(); ++i) {
    const int seat = model.finished[i];
    EXPECT_EQ(table.PlaceOf(seat), static_cast<int>(i) + 1);
    for (const ModelToken& token : model.tokens[seat]) EXPECT_EQ(token.arrivals, 1) << "seed " << seed;
  }
  for (int seat : model.order) {
    if (model.Done(seat)) continue;
    EXPECT_EQ(table.PlaceOf(seat), 0);
    EXPECT_LT(table.HomeCount(seat), 4);
    for (const ModelToken& token : model.tokens[seat]) EXPECT_LE(token.arrivals, 1);
  }
  return moves;
}

TEST(RandomMatchTest, ThousandsOfSeededMatchesAgreeWithAPlainModelOfTheBoard) {
  long moves = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    moves += PlayCheckedMatch(seed);
    if (HasFailure()) {
      ADD_FAILURE() << "first failing seed " << seed;
      return;
    }
  }
  // Requires an average above 50 moves per match, so matches that stop early cannot pass
  // unnoticed.
  EXPECT_GT(moves, 3000 * 50) << "the matches were played out";
}

}  // namespace
}  // namespace ludo::rules
