#include "art/burst_art.h"

#include <algorithm>
#include <cmath>

#include "art/canvas.h"

namespace ludo::art {

std::shared_ptr<const RgbaImage> CaptureBurst(int pixels, float t, Paint color) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return c.Finish();
  const double fade = 1.0 - t;
  const double grow = 0.35 + 0.65 * std::sqrt(static_cast<double>(t));  // fast out, slowing down

  // Eight rays from near the centre to the grown edge, alternating long and short.
  constexpr double kPi = 3.14159265358979323846;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 0.05 * fade + 0.01);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * fade);
  for (int k = 0; k < 8; ++k) {
    const double angle = kPi / 8 + k * kPi / 4;
    const double outer = 0.47 * grow * (k % 2 == 0 ? 1.0 : 0.75);
    const double inner = outer * 0.45;
    cairo_move_to(cr, 0.5 + std::cos(angle) * inner, 0.5 + std::sin(angle) * inner);
    cairo_line_to(cr, 0.5 + std::cos(angle) * outer, 0.5 + std::sin(angle) * outer);
  }
  cairo_stroke(cr);

  // The ring, thinning as it spreads.
  cairo_set_line_width(cr, 0.06 * fade + 0.005);
  c.Circle(0.5, 0.5, 0.3 * grow);
  cairo_stroke(cr);

  // The white core of the flash, gone by the middle of the burst.
  const double core = std::max(0.0, 1.0 - 2.0 * t);
  if (core > 0) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0, 0.5, 0.5, 0.2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, core);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    c.Circle(0.5, 0.5, 0.2);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  return c.Finish();
}

}  // namespace ludo::art
