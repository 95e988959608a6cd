// Seedable random numbers. Uniform integers in a half-open range, the only kind the game draws.
#pragma once

#include <cstdint>
#include <random>

namespace ludo {

class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform integer in [min, max); min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  // A uniform float in [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace ludo
