// Table: one game of Ludo between two to four seats: where every token stands, whose turn it is, the
// sixes of that turn, the roll waiting to be played, and the finishing order. Every decision of the
// game is made here; a client presents the table and a server judges its players' requests with it.
// Plain data and pure rules: no engine, clock or network, cheap to copy.
//
// A turn, as a caller drives it:
//   1. The turn seat rolls: `Roll(face, dice)` counts a six and applies the third-six rule, and keeps
//      the value to play.
//   2. `Movable(turnSeat(), roll())` lists the tokens that value can move. None: the value is lost
//      and the caller ends the turn (`EndTurn`), six or not.
//   3. `Move(seat, token)` plays the kept value with one of them and says what happened. If the
//      result says `throwsAgain`, the same seat rolls again (its sixes still counted); otherwise,
//      unless the game is over, the caller ends the turn.
//   A caller may also end a turn at any time (a turn timer running out): `EndTurn`.
//
// The rules:
//   - A token in its base moves only on a six, onto its entry square (one square). A token on the
//     board moves exactly the value, and only if that does not pass the last square: it finishes
//     only with the exact value.
//   - Landing on a square that is not safe captures, from each other seat, the first of its tokens
//     (in token order) standing there: several seats can lose a token to one move. Captured tokens
//     go back to their bases. Tokens on safe squares are never captured; any tokens may share them.
//   - The seat throws again after a played six (entering included), a token finished, or a capture;
//     not when the move finished its last token.
//   - The sixes of a turn are counted from its start to its end, across the extra throws. From the
//     third six on, every value of that turn is drawn anew from 1 to 5.
//   - A seat finishes when its fourth token is home; it takes the next place (1, 2, 3) and is
//     skipped by the turn from then on. The game is over when all seats but one have finished; the
//     last seat gets no place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/board.h"
#include "rules/dice.h"
#include "rules/move_result.h"
#include "rules/token_rules.h"
#include "rules/token_set.h"

namespace ludo::rules {

class Table {
 public:
  // A table for `seats` (distinct colours 0..3, two to four of them) in turn order, all tokens in
  // their bases, the first turn to seats[firstTurn]. Invalid arguments give an empty table: no
  // seats, no turn (seatCount() 0), on which every operation refuses.
  explicit Table(std::span<const int> seats, int firstTurn = 0);
  // The empty table: no seats, every operation refuses.
  Table() : Table(std::span<const int>{}) {}

  // The seats of a standard table in turn order: four seats clockwise from RED (RED, GREEN, YELLOW,
  // BLUE); two seats are `colour` and the colour facing it.
  static std::vector<int> StandardSeats(int count, int colour);

  // --- the seats
  int seatCount() const { return seatCount_; }
  // The seat at position i (0..seatCount()-1) of the turn order.
  int SeatInTurnOrder(int i) const { return order_[static_cast<std::size_t>(i)]; }
  bool IsSeated(int seat) const { return IsSeat(seat) && (seated_ >> seat) & 1u; }

  // --- the tokens
  // The step of a token: -1 in base, 0..56 on its path (see board.h). -1 for a seat not at the table.
  int Step(int seat, int token) const;
  int Place(int seat, int token) const;
  bool IsHome(int seat, int token) const { return Step(seat, token) == kHomeStep; }
  // Tokens of the seat that have finished, 0..4.
  int HomeCount(int seat) const;
  // Whether the seat has a token out of its base (a finished token counts).
  bool IsOpen(int seat) const;

  // --- the turn
  // The seat whose turn it is; -1 on an empty table or when no seat can have it.
  int turnSeat() const { return turnSeat_; }
  // Sixes rolled since the turn began.
  int sixes() const { return sixes_; }
  // The value rolled this turn and not yet played or lost; 0 when there is none.
  int roll() const { return roll_; }
  // The seat after the turn seat in turn order that has not finished; -1 when there is none.
  int NextTurnSeat() const;

  // --- finishing
  bool HasFinished(int seat) const { return IsSeat(seat) && (finishedMask_ >> seat) & 1u; }
  // The seat's finishing place, 1 for the first to finish; 0 while it has not finished.
  int PlaceOf(int seat) const;
  // The finished seats, first to finish first.
  std::span<const int> FinishingOrder() const { return {finished_.data(), static_cast<std::size_t>(finishedCount_)}; }
  bool gameOver() const { return gameOver_; }

  // --- the rules as questions (no change to the table)
  // Whether `roll` (1..6) could move this token of this seat, turn or not.
  bool CanMove(int seat, int token, int roll) const;
  // The tokens of the seat that `roll` could move.
  TokenSet Movable(int seat, int roll) const;
  // Whether `Move(seat, token)` would be accepted now: the seat holds the turn, a value is waiting
  // and it can move that token.
  bool IsLegal(int seat, int token) const;

  // --- the rules as actions
  // The turn seat rolled `face` (1..6): a six is counted, and from the third six of the turn on the
  // value is drawn from `dice` in 1..5 instead. The value is kept for the move and returned.
  // Refused (returns 0, no change) when the game is over, there is no turn seat, a value is still
  // waiting to be played, or `face` is not 1..6.
  int Roll(int face, Dice& dice);
  // Roll(dice.Face(), dice).
  int Roll(Dice& dice) { return Roll(dice.Face(), dice); }
  // Plays the waiting value with this token. Refused (result.legal false, no change) unless
  // IsLegal(seat, token). Otherwise the token moves, captures are applied, the value is used up and
  // the result says what happened. The turn stays with the seat; see the turn above.
  MoveResult Move(int seat, int token);
  // Ends the turn: the waiting value (if any) is dropped, the sixes are reset and the turn passes to
  // NextTurnSeat(). Does nothing once the game is over.
  void EndTurn();

  // --- setting up a position (tests, resuming): no rule is checked and nothing else changes
  void SetStep(int seat, int token, int step);
  // Gives the turn to a seated seat with this many sixes counted and no value waiting.
  void SetTurn(int seat, int sixes = 0);

 private:
  int OrderIndex(int seat) const;
  int NextTurnIndex() const;
  int RawStep(int seat, int token) const {
    return steps_[static_cast<std::size_t>(seat)][static_cast<std::size_t>(token)];
  }

  std::array<std::array<std::int8_t, kTokens>, kSeats> steps_{};  // kBase for seats not at the table
  std::array<int, kSeats> order_{};
  std::array<int, kSeats> finished_{};
  std::uint8_t seated_ = 0;        // bit per seat at the table
  std::uint8_t finishedMask_ = 0;  // bit per seat that has finished
  int seatCount_ = 0;
  int finishedCount_ = 0;
  int turnSeat_ = -1;
  int turnIndex_ = -1;  // position of turnSeat_ in order_
  int sixes_ = 0;
  int roll_ = 0;
  bool gameOver_ = false;
};

// The questions and the roll are asked once or more per throw: defined here so callers inline them.

inline bool Table::CanMove(int seat, int token, int roll) const {
  if (!IsSeated(seat) || token < 0 || token >= kTokens) return false;
  return CanMoveFrom(RawStep(seat, token), roll);
}

inline TokenSet Table::Movable(int seat, int roll) const {
  if (!IsSeated(seat) || roll < 1 || roll > 6) return {};
  // Without branches on the steps: a base token (step -1) always has room, so it needs only the six.
  const bool six = roll == 6;
  unsigned bits = 0;
  for (int token = 0; token < kTokens; ++token) {
    const int step = RawStep(seat, token);
    const bool can = (step + roll <= kHomeStep) & ((step != kBase) | six);
    bits |= static_cast<unsigned>(can) << token;
  }
  return TokenSet::FromBits(bits);
}

inline bool Table::IsLegal(int seat, int token) const {
  return !gameOver_ && roll_ != 0 && seat == turnSeat_ && CanMove(seat, token, roll_);
}

inline int Table::Roll(int face, Dice& dice) {
  if (gameOver_ || turnSeat_ < 0 || roll_ != 0 || face < 1 || face > 6) return 0;
  roll_ = ValueOfRoll(face, sixes_, dice);
  return roll_;
}

inline int Table::NextTurnIndex() const {
  if (turnIndex_ < 0) return -1;
  int at = turnIndex_;
  for (int k = 1; k <= seatCount_; ++k) {
    if (++at == seatCount_) at = 0;
    if (!((finishedMask_ >> order_[static_cast<std::size_t>(at)]) & 1u)) return at;
  }
  return -1;
}

inline void Table::EndTurn() {
  if (gameOver_) return;
  roll_ = 0;
  sixes_ = 0;
  turnIndex_ = NextTurnIndex();
  turnSeat_ = turnIndex_ < 0 ? -1 : order_[static_cast<std::size_t>(turnIndex_)];
}

}  // namespace ludo::rules
