// TotalPlayer: the table size the member chose. The value 0 doubles as "nothing chosen yet".
#pragma once

namespace ludo {

enum class TotalPlayer : int { TWO = 0, FOUR = 1 };

// The number of seats at a table of this size: FOUR gives 4, anything else 2.
constexpr int SeatCount(TotalPlayer total) { return total == TotalPlayer::FOUR ? 4 : 2; }

}  // namespace ludo
