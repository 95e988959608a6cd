/*
 * Keeps one shared ratio and turns lengths into whole pixels with it: at ratio 1.5, 25 units give
 * 38.
 */
#include "art/pixel_scale.h"

#include <algorithm>
#include <cmath>

namespace ludo::art {
namespace {
float g_ratio = 1;
}

void SetPixelsPerUnit(float ratio) { g_ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.25f, 6.0f) : 1.0f; }
float PixelsPerUnit() { return g_ratio; }
int Pixels(float units) { return std::max(1, static_cast<int>(std::lround(units * g_ratio))); }

}  // namespace ludo::art
