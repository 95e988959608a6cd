#include "scenes/main/board_graphic.h"


#include "client/match/board_layout.h"
#include "client/match/seat_colors.h"
#include "art/board_marks.h"
#include "engine/transform.h"
#include "scenes/common/art_paint.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

const Color kLine = Color::Rgb(90, 90, 100);
const Color kSquare = Color::White();
const Color kStar = Color::Rgb(120, 120, 130);

Color Light(Color c) { return Color::Lerp(c, Color::White(), 0.55f); }

void Square(Renderer& r, const Rect& board, float cell, B::Cell at, Color fill) {
  const Rect outer{board.x + at.col * cell, board.y + at.row * cell, cell, cell};
  r.FillRect(outer, kLine);
  r.FillRect({outer.x + 1, outer.y + 1, outer.width - 2, outer.height - 2}, fill);
}

// The way from the last track square of a seat's path into its home column.
art::Direction IntoHome(int seat) {
  const B::Cell from = B::TrackCell(B::SeatPath(seat)[B::kPathSquares - B::kHomeSquares - 1].index);
  const B::Cell to = B::HomeCell(seat, 0);
  if (to.col > from.col) return art::Direction::kRight;
  if (to.col < from.col) return art::Direction::kLeft;
  return to.row > from.row ? art::Direction::kDown : art::Direction::kUp;
}

}  // namespace

const BoardGraphic::Marks& BoardGraphic::MarksFor(float cell) const {
  const int pixels = ArtPixels(cell);
  if (marks_.pixels == pixels) return marks_;
  marks_.pixels = pixels;
  marks_.star = art::SafeStar(pixels, ToPaint(kStar), ToPaint(Color::Rgb(80, 80, 92)));
  marks_.entryStar = art::SafeStar(pixels, art::Paint{1, 1, 1, 0.95f}, art::Paint{0, 0, 0, 0.35f});
  for (int seat = 0; seat < B::kSeats; ++seat) {
    marks_.arrows[static_cast<std::size_t>(seat)] = art::Arrow(pixels, IntoHome(seat), ToPaint(SeatColor(B::SeatColor(seat))));
  }
  return marks_;
}

void BoardGraphic::Draw(Renderer& r) const {
  const Rect board = transform().WorldRect();
  const float cell = board.width / B::kCells;
  auto at = [&](Vec2 cells) { return Vec2{board.x + cells.x * cell, board.y + cells.y * cell}; };
  r.FillRect(board, kLine);
  r.FillRect({board.x + 2, board.y + 2, board.width - 4, board.height - 4}, Color::White());

  for (int seat = 0; seat < B::kSeats; ++seat) {
    const Color color = SeatColor(B::SeatColor(seat));
    const B::Cell corner = B::BaseCorner(seat);
    const Rect base{board.x + corner.col * cell, board.y + corner.row * cell, 6 * cell, 6 * cell};
    r.FillRect(base, color);
    r.FillRoundedRect({base.x + cell, base.y + cell, 4 * cell, 4 * cell}, cell * 0.4f, Color::White());
    for (int slot = 0; slot < B::kTokensPerSeat; ++slot) {
      r.FillCircle(at(B::BaseSlotCentre(seat, slot)), cell * 0.55f, Light(color));
    }
    for (int j = 0; j + 1 < B::kHomeSquares; ++j) Square(r, board, cell, B::HomeCell(seat, j), color);
  }

  const Marks& marks = MarksFor(cell);
  auto mark = [&](B::Cell where, const std::shared_ptr<const RgbaImage>& picture, float fraction) {
    const Vec2 c = at(B::CellCentre(where));
    const float side = cell * fraction;
    r.DrawImage(picture, {c.x - side / 2, c.y - side / 2, side, side}, Color::White());
  };
  for (int i = 0; i < B::kTrackSquares; ++i) {
    const bool entry = i % B::kSeatSpacing == 0;
    Square(r, board, cell, B::TrackCell(i), entry ? SeatColor(B::SeatColor(i / B::kSeatSpacing)) : kSquare);
    if (entry) {
      mark(B::TrackCell(i), marks.entryStar, 0.9f);
    } else if (B::IsStar(i)) {
      mark(B::TrackCell(i), marks.star, 0.9f);
    }
  }
  for (int seat = 0; seat < B::kSeats; ++seat) {
    const int last_track = B::SeatPath(seat)[B::kPathSquares - B::kHomeSquares - 1].index;
    mark(B::TrackCell(last_track), marks.arrows[static_cast<std::size_t>(seat)], 0.8f);
  }

  // The centre: one triangle per seat, pointing in from the side its home column arrives from.
  const Vec2 centre = at({7.5f, 7.5f});
  const Vec2 tl = at({6, 6}), tr = at({9, 6}), br = at({9, 9}), bl = at({6, 9});
  r.FillTriangle(tl, bl, centre, SeatColor(B::SeatColor(0)));
  r.FillTriangle(tl, tr, centre, SeatColor(B::SeatColor(1)));
  r.FillTriangle(tr, br, centre, SeatColor(B::SeatColor(2)));
  r.FillTriangle(bl, br, centre, SeatColor(B::SeatColor(3)));
}

}  // namespace ludo
