/*
 * Pins down the board's geometry with literal numbers: who sits where, which squares are safe, and
 * how a seat's steps become places on the shared track or in its own home column. A step counts
 * from the seat's own entry, a place is common to the whole board, and the tests check the
 * conversion between them. They share no state, so their order does not matter.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

#include <set>

namespace ludo::rules {
namespace {

constexpr int RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3;

TEST(BoardTest, SeatsSitClockwiseAndFaceEachOther) {
  struct Case { int seat, corner, opposite, entry; };
  // Rows follow the corners clockwise, which is not seat number order: BLUE is seat 1 but sits at
  // corner 3. Entries lie 13 squares apart.
  const Case cases[] = {{RED, 0, YELLOW, 0}, {GREEN, 1, BLUE, 13}, {YELLOW, 2, RED, 26}, {BLUE, 3, GREEN, 39}};
  for (const Case& c : cases) {
    EXPECT_EQ(Corner(c.seat), c.corner) << c.seat;
    EXPECT_EQ(SeatAtCorner(c.corner), c.seat) << c.seat;
    EXPECT_EQ(Opposite(c.seat), c.opposite) << c.seat;
    EXPECT_EQ(EntrySquare(c.seat), c.entry) << c.seat;
    EXPECT_EQ(Place(c.seat, kEntryStep), c.entry) << c.seat;
  }
}

TEST(BoardTest, EightSafeSquaresTheEntriesAndTheStars) {
  std::set<int> safe;
  for (int square = 0; square < kTrackSquares; ++square) {
    if (IsSafeSquare(square)) safe.insert(square);
  }
  EXPECT_EQ(safe, (std::set<int>{0, 8, 13, 21, 26, 34, 39, 47}));
  for (int seat = 0; seat < kSeats; ++seat) {
    EXPECT_TRUE(IsSafeStep(seat, kEntryStep));
    EXPECT_TRUE(IsSafeStep(seat, 8)) << "the star eight squares after the entry";
    EXPECT_FALSE(IsSafeStep(seat, kBase));
    for (int step = kLastTrackStep + 1; step <= kHomeStep; ++step) EXPECT_FALSE(IsSafeStep(seat, step));
  }
}

TEST(BoardTest, PathsShareTheTrackAndOwnTheirHomeColumns) {
  std::set<int> home_places;
  for (int seat = 0; seat < kSeats; ++seat) {
    EXPECT_EQ(Place(seat, kBase), -1);
    std::set<int> on_path;
    for (int step = 0; step <= kHomeStep; ++step) on_path.insert(Place(seat, step));
    // A place visited twice would shrink the set below 57.
    EXPECT_EQ(on_path.size(), static_cast<std::size_t>(kPathSquares)) << "57 distinct squares, seat " << seat;
    // The track part ends on the square just before the entry square's neighbour behind it.
    EXPECT_EQ((Place(seat, kLastTrackStep) + 2) % kTrackSquares, EntrySquare(seat));
    for (int step = 0; step <= kLastTrackStep; ++step) EXPECT_EQ(TrackSquare(seat, step), Place(seat, step));
    for (int step = kLastTrackStep + 1; step <= kHomeStep; ++step) {
      EXPECT_EQ(TrackSquare(seat, step), -1);
      EXPECT_GE(Place(seat, step), kTrackSquares);
      home_places.insert(Place(seat, step));
    }
  }
  // Four seats times six column steps; overlapping columns would give fewer.
  EXPECT_EQ(home_places.size(), 24u);
  // The same square of the track has the same place whoever walks over it: RED's step 13 is GREEN's
  // entry square and BLUE's step 14.
  EXPECT_EQ(Place(RED, 13), Place(GREEN, 0));
  // BLUE enters at 39, and 39 + 14 = 53 wraps round the 52 squares to 1.
  EXPECT_EQ(Place(BLUE, 14), Place(RED, 1));
}

}  // namespace
}  // namespace ludo::rules
