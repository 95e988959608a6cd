/*
 * Paints the static board into one cached picture and copies it to the screen each frame. Draw
 * checks the pixel size and calls DrawBoard only when there is no picture for it yet. DrawBoard
 * works in canvas units, with the positions and seat colours taken from BoardLayout, and paints
 * from back to front: later shapes cover earlier ones, so marks must follow the squares they stand
 * on.
 */
#include "scenes/main/board_graphic.h"

#include "art/board_marks.h"
#include "art/sketch.h"
#include "client/match/board_layout.h"
#include "client/match/seat_colors.h"
#include "engine/transform.h"
#include "scenes/common/art_paint.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

const Color kLine = Color::Rgb(90, 90, 100);
const Color kSquare = Color::White();
const Color kStar = Color::Rgb(120, 120, 130);

// Moves each channel 55 % of the way to white, so 0 becomes 0.55 and 1 stays 1.
Color Light(Color c) { return Color::Lerp(c, Color::White(), 0.55f); }

// The way from the last track square of a seat's path into its home column.
art::Direction IntoHome(int seat) {
  // A seat's path ends with its home squares, so this index is the last entry before them. Rows
  // grow downwards, which is why a larger row means down.
  const B::Cell from = B::TrackCell(B::SeatPath(seat)[B::kPathSquares - B::kHomeSquares - 1].index);
  const B::Cell to = B::HomeCell(seat, 0);
  if (to.col > from.col) return art::Direction::kRight;
  if (to.col < from.col) return art::Direction::kLeft;
  return to.row > from.row ? art::Direction::kDown : art::Direction::kUp;
}

// The whole board, `size` units square, drawn once into a picture of `pixels`.
std::shared_ptr<const RgbaImage> DrawBoard(int pixels, float size) {
  art::Sketch s(pixels, pixels, size);
  const float cell = size / B::kCells;
  auto square = [&](B::Cell at, Color fill) {
    const float x = static_cast<float>(at.col) * cell, y = static_cast<float>(at.row) * cell;
    // A full cell in the line colour goes down first and the fill is inset by 1 unit on each side.
    // Neighbouring cells therefore show a 2-unit line between them.
    s.Rect(x, y, cell, cell, ToPaint(kLine));
    s.Rect(x + 1, y + 1, cell - 2, cell - 2, ToPaint(fill));
  };
  const int mark_pixels = ArtPixels(cell);
  auto mark = [&](B::Cell at, const std::shared_ptr<const RgbaImage>& picture, float fraction) {
    const Vec2 c = B::CellCentre(at);
    const float side = cell * fraction;
    // Centres the picture on the cell: at 46 units a cell, a fraction of 0.9 gives a side of 41.4,
    // starting 20.7 before the centre.
    s.Picture(picture.get(), c.x * cell - side / 2, c.y * cell - side / 2, side, side);
  };

  s.Rect(0, 0, size, size, ToPaint(kLine));
  s.Rect(2, 2, size - 4, size - 4, ToPaint(Color::White()));
  for (int seat = 0; seat < B::kSeats; ++seat) {
    const Color color = SeatColor(B::SeatColor(seat));
    const B::Cell corner = B::BaseCorner(seat);
    const float bx = static_cast<float>(corner.col) * cell, by = static_cast<float>(corner.row) * cell;
    s.Rect(bx, by, 6 * cell, 6 * cell, ToPaint(color));
    s.RoundedRect(bx + cell, by + cell, 4 * cell, 4 * cell, cell * 0.4f, ToPaint(Color::White()));
    for (int slot = 0; slot < B::kTokensPerSeat; ++slot) {
      const Vec2 c = B::BaseSlotCentre(seat, slot);
      s.Circle(c.x * cell, c.y * cell, cell * 0.55f, ToPaint(Light(color)));
    }
    // Stops one short of the home column's end; the centre triangles fill the middle 3 by 3 cells
    // later.
    for (int j = 0; j + 1 < B::kHomeSquares; ++j) square(B::HomeCell(seat, j), color);
  }

  const auto star = art::SafeStar(mark_pixels, ToPaint(kStar), ToPaint(Color::Rgb(80, 80, 92)));
  const auto entry_star = art::SafeStar(mark_pixels, art::Paint{1, 1, 1, 0.95f}, art::Paint{0, 0, 0, 0.35f});
  for (int i = 0; i < B::kTrackSquares; ++i) {
    // Entry squares are evenly spaced, so dividing the index gives the seat: with a spacing of 13,
    // square 26 belongs to seat 2. They are tested before IsStar, so they get the pale star and
    // not the grey one.
    const bool entry = i % B::kSeatSpacing == 0;
    square(B::TrackCell(i), entry ? SeatColor(B::SeatColor(i / B::kSeatSpacing)) : kSquare);
    if (entry) {
      mark(B::TrackCell(i), entry_star, 0.9f);
    } else if (B::IsStar(i)) {
      mark(B::TrackCell(i), star, 0.9f);
    }
  }
  for (int seat = 0; seat < B::kSeats; ++seat) {
    const int last_track = B::SeatPath(seat)[B::kPathSquares - B::kHomeSquares - 1].index;
    mark(B::TrackCell(last_track), art::Arrow(mark_pixels, IntoHome(seat), ToPaint(SeatColor(B::SeatColor(seat)))), 0.8f);
  }

  // The centre: one triangle per seat, pointing in from the side its home column arrives from.
  const float c = 7.5f * cell, lo = 6 * cell, hi = 9 * cell;
  auto tint = [](int seat) { return ToPaint(SeatColor(B::SeatColor(seat))); };
  // Seats 0 to 3 take the left, top, right and bottom sides. These corners are fixed here, so they
  // have to change along with BoardLayout if its home columns move.
  s.Triangle(lo, lo, lo, hi, c, c, tint(0));
  s.Triangle(lo, lo, hi, lo, c, c, tint(1));
  s.Triangle(hi, lo, hi, hi, c, c, tint(2));
  s.Triangle(lo, hi, hi, hi, c, c, tint(3));
  return s.Finish();
}

}  // namespace

void BoardGraphic::Draw(Renderer& r) const {
  const Rect board = transform().WorldRect();
  // Written as a negation so that a NaN width is turned away along with zero and negative ones.
  if (!(board.width > 0)) return;
  const int pixels = ArtPixels(board.width);
  // Only the pixel size decides on a redraw; a board that merely moves keeps its picture.
  if (!picture_ || pixels_ != pixels) {
    picture_ = DrawBoard(pixels, board.width);
    pixels_ = pixels;
  }
  r.DrawImage(picture_, board, Color::White());
}

}  // namespace ludo
