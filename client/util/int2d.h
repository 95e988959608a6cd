// Int2D: a pair of integers, x and y, set together by the constructor.
#pragma once

namespace ludo {

struct Int2D {
  int x = 0;
  int y = 0;

  constexpr Int2D() = default;
  constexpr Int2D(int _x, int _y) : x(_x), y(_y) {}

  friend constexpr bool operator==(const Int2D&, const Int2D&) = default;
};

}  // namespace ludo
