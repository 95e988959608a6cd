// BoardLayout: the board data of the standard cross-shaped board, 15 x 15 cells, cell (col, row) with
// row 0 at the top.
//
//  - The shared track has 52 squares, numbered 0..51 clockwise from seat 0's entry square; each
//    track square's `place` is its number, the same on every seat's path.
//  - Seat s (board order 0..3, clockwise from the top-left) enters at track square 13 * s and walks
//    51 track squares, then its home column of six squares, the last in the centre: 57 in all.
//    Home-column squares carry places of their own, 52 + 6 * s + j.
//  - Safe squares: the four entry squares (0, 13, 26, 39) and the four star squares (8, 21, 34, 47).
//  - Each seat's base is the 6 x 6 corner of its colour with four slots.
// The numbering, the safe squares and the seat colours are the rules' (rules/board.h); this file adds
// where each square is drawn. Positions are in cell units: the centre of cell (c, r) is (c + 0.5, r + 0.5).
#pragma once

#include <array>

#include "client/match/token_color.h"
#include "engine/math.h"

namespace ludo::BoardLayout {

inline constexpr int kCells = 15;
inline constexpr int kSeats = 4;
inline constexpr int kTrackSquares = 52;
inline constexpr int kHomeSquares = 6;
inline constexpr int kPathSquares = 57;
inline constexpr int kTokensPerSeat = 4;
inline constexpr int kSeatSpacing = 13;  // track squares between two seats' entry squares

struct Cell {
  int col = 0;
  int row = 0;
  friend bool operator==(Cell, Cell) = default;
};

// One square of a seat's path: a track square (home == false, index 0..51) or a square of the seat's
// own home column (home == true, index 0..5).
struct PathSquare {
  bool home = false;
  int index = 0;
};

// The colour of the seat at board position `seat`: red, green, yellow, blue, clockwise.
TokenColor SeatColor(int seat);
Cell TrackCell(int index);
Cell HomeCell(int seat, int index);
bool IsSafeTrack(int index);
bool IsStar(int index);
int TrackPlace(int index);
int HomePlace(int seat, int index);
int EntryIndex(int seat);
std::array<PathSquare, kPathSquares> SeatPath(int seat);
// The centre of a base slot (0..3) of a seat, in cell units.
Vec2 BaseSlotCentre(int seat, int slot);
// The top-left cell of a seat's 6 x 6 base.
Cell BaseCorner(int seat);
Vec2 CellCentre(Cell cell);

}  // namespace ludo::BoardLayout
