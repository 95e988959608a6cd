#include "scenes/main/board_graphic.h"

#include <cmath>
#include <numbers>

#include "client/match/board_layout.h"
#include "client/match/seat_colors.h"
#include "engine/transform.h"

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

void Star(Renderer& r, Vec2 c, float radius, Color color) {
  // A six-pointed star from two triangles.
  for (int k = 0; k < 2; ++k) {
    Vec2 p[3];
    for (int i = 0; i < 3; ++i) {
      constexpr float pi = std::numbers::pi_v<float>;
      const float angle = pi * (2.0f * static_cast<float>(i) / 3.0f + static_cast<float>(k) / 3.0f) - pi / 2;
      p[i] = {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
    }
    r.FillTriangle(p[0], p[1], p[2], color);
  }
}

}  // namespace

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

  for (int i = 0; i < B::kTrackSquares; ++i) {
    Color fill = kSquare;
    if (i % B::kSeatSpacing == 0) fill = SeatColor(B::SeatColor(i / B::kSeatSpacing));
    Square(r, board, cell, B::TrackCell(i), fill);
    if (B::IsStar(i)) Star(r, at(B::CellCentre(B::TrackCell(i))), cell * 0.38f, kStar);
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
