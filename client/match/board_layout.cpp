/*
 * Maps squares of the track, home columns and bases to cells of the board grid, and takes seat
 * colours, entry squares, safe squares and places from the rules. One track table serves every
 * seat; a seat's path is a run of indices into it from the seat's entry, followed by its home
 * column. SeatPath gives indices rather than cells, so a path square still goes through TrackCell
 * or HomeCell, and then CellCentre, to be drawn.
 */
#include "client/match/board_layout.h"

#include "rules/board.h"

namespace ludo::BoardLayout {
namespace {

// The track for seat 0 (entry at the left arm's top row), walking clockwise.
std::array<Cell, kTrackSquares> MakeTrack() {
  // The runs must add up to exactly 52 squares in walking order, because a square's position here
  // is its number. For instance, index 13 falls on (8, 1), seat 1's entry.
  std::array<Cell, kTrackSquares> track{};
  int n = 0;
  auto add = [&](int col, int row) { track[static_cast<std::size_t>(n++)] = {col, row}; };
  for (int c = 1; c <= 5; ++c) add(c, 6);
  for (int r = 5; r >= 0; --r) add(6, r);
  add(7, 0);
  for (int r = 0; r <= 5; ++r) add(8, r);
  for (int c = 9; c <= 14; ++c) add(c, 6);
  add(14, 7);
  for (int c = 14; c >= 9; --c) add(c, 8);
  for (int r = 9; r <= 14; ++r) add(8, r);
  add(7, 14);
  for (int r = 14; r >= 9; --r) add(6, r);
  for (int c = 5; c >= 0; --c) add(c, 8);
  add(0, 7);
  add(0, 6);
  return track;
}

const std::array<Cell, kTrackSquares>& Track() {
  static const std::array<Cell, kTrackSquares> track = MakeTrack();
  return track;
}

}  // namespace

// C++ keeps the sign in %, so adding kSeats and reducing again maps -1 to 3.
TokenColor SeatColor(int seat) { return static_cast<TokenColor>(rules::SeatAtCorner(((seat % kSeats) + kSeats) % kSeats)); }

Cell TrackCell(int index) { return Track()[static_cast<std::size_t>(((index % kTrackSquares) + kTrackSquares) % kTrackSquares)]; }

// Index 0 lies at the outer end of the arm and index 5 beside the middle cell (7, 7): seat 0 runs
// from (1, 7) to (6, 7).
Cell HomeCell(int seat, int index) {
  switch (seat) {
    case 0: return {1 + index, 7};
    case 1: return {7, 1 + index};
    case 2: return {13 - index, 7};
    default: return {7, 13 - index};
  }
}

// Places and safe squares are the rules' own, so the board and the rules always agree.
bool IsStar(int index) { return rules::IsStar(index); }
bool IsSafeTrack(int index) { return rules::IsSafeSquare(index); }
int TrackPlace(int index) { return index; }  // the rules number a track square by its position
int HomePlace(int seat, int index) { return rules::Place(rules::SeatAtCorner(seat), rules::kLastTrackStep + 1 + index); }
int EntryIndex(int seat) { return rules::EntrySquare(rules::SeatAtCorner(seat)); }

std::array<PathSquare, kPathSquares> SeatPath(int seat) {
  std::array<PathSquare, kPathSquares> path{};
  const int track_steps = kPathSquares - kHomeSquares;  // 51
  // The index wraps past 51: seat 1 starts at 13, reaches 0 at step 39 and ends at 11, the square
  // before its home column.
  for (int i = 0; i < track_steps; ++i) path[static_cast<std::size_t>(i)] = {false, (EntryIndex(seat) + i) % kTrackSquares};
  for (int j = 0; j < kHomeSquares; ++j) path[static_cast<std::size_t>(track_steps + j)] = {true, j};
  return path;
}

Cell BaseCorner(int seat) {
  switch (seat) {
    case 0: return {0, 0};
    case 1: return {9, 0};
    case 2: return {9, 9};
    default: return {0, 9};
  }
}

Vec2 BaseSlotCentre(int seat, int slot) {
  const Cell corner = BaseCorner(seat);
  // Slots fill row by row: slot 3 of seat 2 lies at (9 + 4, 9 + 4) = (13, 13).
  const float dx = (slot % 2) == 0 ? 2.0f : 4.0f;
  const float dy = slot < 2 ? 2.0f : 4.0f;
  return {static_cast<float>(corner.col) + dx, static_cast<float>(corner.row) + dy};
}

Vec2 CellCentre(Cell cell) { return {static_cast<float>(cell.col) + 0.5f, static_cast<float>(cell.row) + 0.5f}; }

}  // namespace ludo::BoardLayout
