// The rules of one token and one roll, for callers that keep the tokens' steps themselves (a board
// replaying moves decided elsewhere). Table applies exactly these.
#pragma once

#include "rules/board.h"
#include "rules/dice.h"

namespace ludo::rules {

// Whether a token at `step` (-1..56) can move by `roll` (1..6): out of the base only on a six,
// on the board only if the value does not pass the last square.
constexpr bool CanMoveFrom(int step, int roll) {
  if (roll < 1 || roll > 6 || step < kBase || step > kHomeStep) return false;
  return step == kBase ? roll == 6 : step + roll <= kHomeStep;
}

// The step a token at `step` reaches with `roll`: the entry square from the base, else step + roll.
// Meaningful only when CanMoveFrom(step, roll).
constexpr int StepAfter(int step, int roll) { return step == kBase ? kEntryStep : step + roll; }

// The third-six rule for a rolled `face` (1..6): counts a six in `sixes` (the sixes of the turn so
// far) and returns the value to play, which from the third six on is drawn from `dice` in 1..5.
inline int ValueOfRoll(int face, int& sixes, Dice& dice) {
  sixes += face == 6;
  return sixes >= 3 ? dice.Draw(1, 6) : face;
}

}  // namespace ludo::rules
