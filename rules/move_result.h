// MoveResult: everything one move did, as Table::Move reports it. A caller presents it (walks the
// token over `Walked()`, walks each captured token back from its step to its base) and reads from it
// what comes next (another throw, the turn passing, the end of the game).
#pragma once

#include <array>
#include <span>

#include "rules/board.h"

namespace ludo::rules {

// A token sent back to its base by a move.
struct CapturedToken {
  int seat = -1;
  int token = -1;
  int fromStep = kBase;  // the step it stood on; its walk back covers steps fromStep..0, then the base
};

struct MoveResult {
  bool legal = false;        // false: the move was refused and the table is unchanged
  int seat = -1;
  int token = -1;
  int roll = 0;              // the value played
  int fromStep = kBase;
  int toStep = kBase;
  int landingPlace = -1;     // the place of the square the token landed on
  bool landedSafe = false;   // that square is safe
  bool finished = false;     // the token reached the last square (home)
  bool seatFinished = false; // ... and it was the seat's fourth: the seat has finished
  int place = 0;             // the seat's finishing place (1, 2, 3) when seatFinished; else 0
  bool throwsAgain = false;  // the same seat rolls again (a six, a finished token, a capture)
  bool gameOver = false;     // all seats but one have finished: the game has ended

  int walkedCount = 0;        // squares stepped on: 1 when entering, else the value played
  std::array<CapturedToken, kSeats - 1> captured{};  // in the order of the seats' turn order
  int capturedCount = 0;

  // The place of the i-th square stepped on (0 .. walkedCount-1), in walking order; entering steps
  // on the entry square alone.
  int WalkedPlace(int i) const { return Place(seat, toStep - walkedCount + 1 + i); }
  std::span<const CapturedToken> Captured() const {
    return {captured.data(), static_cast<std::size_t>(capturedCount)};
  }
};

}  // namespace ludo::rules
