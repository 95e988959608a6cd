#include "client/util/extensions.h"

#include <algorithm>
#include <cmath>

namespace ludo::Extensions {
namespace {

// 0..255 from a channel: clamped to 0..1, scaled, rounded half to even.
int Channel(float value) {
  if (std::isnan(value)) return 0;
  const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
  const float floor = std::floor(scaled);
  const float rest = scaled - floor;
  auto result = static_cast<int>(floor);
  if (rest > 0.5f || (rest == 0.5f && result % 2 == 1)) ++result;
  return result;
}

}  // namespace

int RoundTo(int val, int roundTo) {
  if (roundTo == 0) return 0;
  // val / -1 overflows for the smallest int; the result is val itself for either sign of 1.
  if (roundTo == 1 || roundTo == -1) return val;
  return val / roundTo * roundTo;
}

std::string ToHex(const Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (const float channel : {color.r, color.g, color.b}) {
    const int value = Channel(channel);
    out += kDigits[value / 16];
    out += kDigits[value % 16];
  }
  return out;
}

}  // namespace ludo::Extensions
