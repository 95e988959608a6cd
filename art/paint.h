// Paint: a colour for the art functions, 0..1 per channel (straight alpha).
#pragma once

namespace ludo::art {

struct Paint {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Paint Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
  // Mixed towards `other` by `t` (0 keeps this colour).
  constexpr Paint Mix(Paint other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
  constexpr Paint Darker(float t) const { return Mix({0, 0, 0, a}, t); }
  constexpr Paint Lighter(float t) const { return Mix({1, 1, 1, a}, t); }
};

}  // namespace ludo::art
