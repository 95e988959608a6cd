// NumbersExt::Lerp: a + (z - a) * f, not clamped, so f outside 0..1 extrapolates.
#pragma once

namespace ludo::NumbersExt {

constexpr float Lerp(float a, float z, float f) { return a + (z - a) * f; }
constexpr double Lerp(double a, double z, double f) { return a + (z - a) * f; }

}  // namespace ludo::NumbersExt
