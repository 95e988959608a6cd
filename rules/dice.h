// Dice: where the rules get their random numbers. Every draw the rules make (a replaced third six,
// and whatever a caller draws for faces or a computer seat's choice) goes through this interface, so
// a test or a benchmark can use a seeded generator and a program its own random source.
#pragma once

#include <cstdint>

namespace ludo::rules {

class Dice {
 public:
  virtual ~Dice() = default;
  // A uniform integer in [min, maxExclusive); requires min < maxExclusive.
  virtual int Draw(int min, int maxExclusive) = 0;
  // A face 1..6.
  int Face() { return Draw(1, 7); }
};

// A small, fast deterministic generator (SplitMix64): the same seed gives the same draws on every
// machine. Not for anything that must be unpredictable to players.
class SeededDice final : public Dice {
 public:
  explicit SeededDice(std::uint64_t seed) : state_(seed) {}
  int Draw(int min, int maxExclusive) override {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 32 bits scaled into the range: the bias is below 2^-29 for the small ranges dice have.
    const auto range = static_cast<std::uint64_t>(maxExclusive - min);
    return min + static_cast<int>(((z >> 32) * range) >> 32);
  }

 private:
  std::uint64_t state_;
};

}  // namespace ludo::rules
