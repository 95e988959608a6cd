// TokenSet: a set of a seat's tokens (numbers 0..3), as a small bit mask that costs nothing to copy.
#pragma once

#include <array>
#include <cstdint>

namespace ludo::rules {

class TokenSet {
 public:
  constexpr TokenSet() = default;
  // The set of the tokens whose bits (1 << token) are set in `bits`.
  static constexpr TokenSet FromBits(unsigned bits) {
    TokenSet set;
    set.bits_ = static_cast<std::uint8_t>(bits & 15u);
    return set;
  }
  // Tokens are 0..3.
  constexpr void Add(int token) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << (token & 3))); }
  constexpr bool Has(int token) const { return token >= 0 && token < 4 && (bits_ >> token) & 1u; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr int size() const { return (0x4332322132212110ull >> (4 * (bits_ & 15))) & 15; }  // bits set
  // The n-th token of the set in token order (0-based); -1 when the set has n or fewer tokens.
  constexpr int Nth(int n) const {
    if (n < 0 || n > 3) return -1;
    return kNth[bits_ & 15u][n];
  }
  constexpr std::uint8_t bits() const { return bits_; }
  friend constexpr bool operator==(TokenSet, TokenSet) = default;

 private:
  // kNth[bits][n]: the n-th set bit of `bits`, -1 past the last (a table: no loop, no branch).
  static constexpr auto kNth = [] {
    std::array<std::array<std::int8_t, 4>, 16> table{};
    for (unsigned bits = 0; bits < 16; ++bits) {
      int n = 0;
      for (auto& entry : table[bits]) entry = -1;
      for (int token = 0; token < 4; ++token) {
        if ((bits >> token) & 1u) table[bits][static_cast<std::size_t>(n++)] = static_cast<std::int8_t>(token);
      }
    }
    return table;
  }();
  std::uint8_t bits_ = 0;
};

}  // namespace ludo::rules
