/*
 * Checks the board's geometry on its own and then against the rules. The first two tests establish
 * that the track closes without crossing itself and that the seats' paths share it before leaving
 * for separate home columns. The last walks each path step by step and compares place and safety
 * with what the rules compute, so a change to either numbering shows up here.
 */
#include "client/match/board_layout.h"

#include "rules/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace ludo {
namespace {

namespace B = BoardLayout;

TEST(BoardLayoutTest, TheTrackIsAClosedLoopOfNeighbouringCells) {
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < B::kTrackSquares; ++i) {
    // The last pass compares square 51 with TrackCell(52), so the index has to wrap there for the
    // loop to close.
    const B::Cell a = B::TrackCell(i), b = B::TrackCell(i + 1);
    // Neighbours share a side, or a corner where the track turns round the centre.
    EXPECT_EQ(std::max(std::abs(a.col - b.col), std::abs(a.row - b.row)), 1) << "squares " << i << " and " << i + 1;
    cells.insert({a.col, a.row});
  }
  EXPECT_EQ(cells.size(), 52u);
}

TEST(BoardLayoutTest, PathsShareTrackPlacesAndOwnTheirHomeColumns) {
  std::map<int, int> safe;
  for (int i = 0; i < B::kTrackSquares; ++i) safe[i] = B::IsSafeTrack(i);
  int safe_count = 0;
  for (auto [i, s] : safe) safe_count += s;
  EXPECT_EQ(safe_count, 8);
  for (int seat = 0; seat < B::kSeats; ++seat) {
    EXPECT_TRUE(B::IsSafeTrack(B::EntryIndex(seat)));
    const auto path = B::SeatPath(seat);
    EXPECT_EQ(path.size(), 57u);
    EXPECT_EQ(path[0].index, 13 * seat);
    EXPECT_FALSE(path[50].home);
    // Seat 1 enters at 13 and its step 50 is track square (13 + 50) % 52 = 11; 11 + 2 gives 13
    // again.
    EXPECT_EQ((path[50].index + 2) % 52, 13 * seat) << "the track ends two squares before the entry";
    for (int j = 0; j < 6; ++j) {
      EXPECT_TRUE(path[51 + j].home);
      EXPECT_GE(B::HomePlace(seat, j), 52);
    }
    const B::Cell last = B::TrackCell(path[50].index), first_home = B::HomeCell(seat, 0);
    // The column and row distances are added, so the turn into the home column must cross a side;
    // a corner would give 2.
    EXPECT_EQ(std::abs(last.col - first_home.col) + std::abs(last.row - first_home.row), 1);
  }
  std::set<int> home_places;
  for (int seat = 0; seat < B::kSeats; ++seat) {
    for (int j = 0; j < 6; ++j) home_places.insert(B::HomePlace(seat, j));
  }
  EXPECT_EQ(home_places.size(), 24u);
}

// The squares the board draws carry the places and safe marks the rules judge by.
TEST(BoardLayoutTest, EverySquareOfEveryPathHasTheRulesPlaceAndSafety) {
  for (int seat = 0; seat < B::kSeats; ++seat) {
    // The rules number a seat by its colour and the layout by its own order, so the seat is
    // converted before the rules are asked.
    const int colour = static_cast<int>(B::SeatColor(seat));
    const auto path = B::SeatPath(seat);
    for (int step = 0; step < B::kPathSquares; ++step) {
      const B::PathSquare square = path[static_cast<std::size_t>(step)];
      const int place = square.home ? B::HomePlace(seat, square.index) : B::TrackPlace(square.index);
      EXPECT_EQ(place, rules::Place(colour, step)) << "seat " << seat << " step " << step;
      EXPECT_EQ(!square.home && B::IsSafeTrack(square.index), rules::IsSafeStep(colour, step));
    }
  }
}

}  // namespace
}  // namespace ludo
