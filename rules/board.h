// The standard Ludo board, in the numbers the rules work with.
//
// Seats are the four colours by their TokenColor number: RED 0, BLUE 1, GREEN 2, YELLOW 3. They sit
// at the corners of the cross-shaped board clockwise from the top-left in the order RED, GREEN,
// YELLOW, BLUE (`Corner`), so RED faces YELLOW and GREEN faces BLUE.
//
// The shared track has 52 squares, numbered 0..51 clockwise from RED's entry square; the seat at
// corner k enters at track square 13 * k. A token's position is a step on its own seat's path:
//   -1       in its base;
//   0        the seat's entry square;
//   0..50    the 51 track squares from the entry square on (step s is track square entry + s mod 52);
//   51..56   the seat's home column, 56 being the last square: a token there is home (finished).
// Every square has a `place` number: a track square's place is its track number, the same on every
// seat's path; a home-column square of the seat at corner k has place 52 + 6 * k + j (j = 0..5), its
// own. Two tokens stand on the same square exactly when their places are equal. No square has place
// -1; a token in its base has place -1.
// The eight safe squares are the four entry squares (0, 13, 26, 39) and the four star squares eight
// squares further on (8, 21, 34, 47); home-column squares are not marked safe (no opponent reaches
// them).
#pragma once

namespace ludo::rules {

inline constexpr int kSeats = 4;            // colours around the board
inline constexpr int kTokens = 4;           // tokens per seat, numbered 0..3 (tokenValue)
inline constexpr int kTrackSquares = 52;
inline constexpr int kHomeSquares = 6;
inline constexpr int kPathSquares = 57;     // steps 0..56
inline constexpr int kBase = -1;            // the step of a token in its base
inline constexpr int kEntryStep = 0;
inline constexpr int kLastTrackStep = 50;
inline constexpr int kHomeStep = 56;        // the last square: the token has finished
inline constexpr int kSeatSpacing = 13;     // track squares between two neighbouring entry squares

// Whether `seat` names a colour (0..3).
constexpr bool IsSeat(int seat) { return seat >= 0 && seat < kSeats; }
// The corner of a seat, clockwise from the top-left: RED 0, GREEN 1, YELLOW 2, BLUE 3.
constexpr int Corner(int seat) { return (0x9C >> (2 * (seat & 3))) & 3; }  // 0, 3, 1, 2
// The seat at a corner (0..3): the inverse of Corner.
constexpr int SeatAtCorner(int corner) { return (0x78 >> (2 * (corner & 3))) & 3; }  // 0, 2, 3, 1
// The seat facing this one across the board.
constexpr int Opposite(int seat) { return SeatAtCorner(Corner(seat) + 2); }
// The track square (0..51) where a seat's tokens enter the board.
constexpr int EntrySquare(int seat) { return kSeatSpacing * Corner(seat); }
// The track square of a step 0..50 of a seat's path; -1 for the base and the home column.
constexpr int TrackSquare(int seat, int step) {
  if (step < 0 || step > kLastTrackStep) return -1;
  return (EntrySquare(seat) + step) % kTrackSquares;
}
// The place of a step -1..56 of a seat's path (-1 for the base). Undefined outside that range.
constexpr int Place(int seat, int step) {
  if (step < 0) return -1;
  if (step <= kLastTrackStep) return (EntrySquare(seat) + step) % kTrackSquares;
  return kTrackSquares + kHomeSquares * Corner(seat) + (step - kLastTrackStep - 1);
}
// Whether a track square (0..51) is one of the four star squares; IsSafeSquare: one of the eight
// safe squares (entries and stars).
constexpr bool IsStar(int trackSquare) { return trackSquare % kSeatSpacing == 8; }
constexpr bool IsSafeSquare(int trackSquare) { return trackSquare % kSeatSpacing == 0 || IsStar(trackSquare); }
// Whether the square at a step of a seat's path is safe: true only for the eight safe track squares.
constexpr bool IsSafeStep(int seat, int step) {
  const int square = TrackSquare(seat, step);
  return square >= 0 && IsSafeSquare(square);
}

}  // namespace ludo::rules
