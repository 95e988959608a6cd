/*
 * Sorts colour and alpha keys separately by time, then samples each list on its own. The sampled
 * alpha replaces the alpha of the sampled colour, so alpha set in a colour key has no effect.
 */
#include "engine/ui/gradient.h"

#include <algorithm>

namespace ludo {
namespace {

// Shared by both lists; `get` reads a key's value and `blend` mixes two of them.
template <typename Key, typename Value, typename Get, typename Blend>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get, Blend blend) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // Keys at 0.2 and 0.6 sampled at 0.3 give u = 0.25. A segment without length takes the later
      // key.
      float u = span <= 0 ? 1 : (t - keys[i - 1].time) / span;
      return blend(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  std::sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  Color c = Sample(colors_, time, Color::White(), [](const ColorKey& k) { return k.color; },
                   [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
  c.a = Sample(alphas_, time, 1.0f, [](const AlphaKey& k) { return k.alpha; },
               [](float a, float b, float u) { return a + (b - a) * u; });
  return c;
}

}  // namespace ludo
