/*
 * Builds the star and the arrow as closed outlines, strokes each with a wide line, and then fills
 * the same path. The fill hides the inner half of the stroke, so the order of the two decides how
 * thick the edge looks.
 */
#include "art/board_marks.h"

#include <cmath>
#include <numbers>

#include "art/canvas.h"

namespace ludo::art {

std::shared_ptr<const RgbaImage> SafeStar(int pixels, Paint fill, Paint outline) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  constexpr double pi = std::numbers::pi;
  for (int i = 0; i < 10; ++i) {
    // Even steps are the points and odd steps the notches, 36 degrees apart, starting straight up.
    const double radius = i % 2 == 0 ? 0.42 : 0.18;
    const double angle = -pi / 2 + pi * i / 5;
    const double x = 0.5 + radius * std::cos(angle), y = 0.53 + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.Set(outline);
  cairo_set_line_width(cr, 0.07);
  cairo_stroke_preserve(cr);
  c.Set(fill);
  cairo_fill(cr);
  return c.Finish();
}

std::shared_ptr<const RgbaImage> Arrow(int pixels, Direction toward, Paint fill) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 0.5, 0.5);
  // The enum's value counts quarter turns: kDown is 1, so 90 degrees, clockwise because y grows
  // downward. Reordering Direction would turn the arrows wrongly.
  cairo_rotate(cr, static_cast<double>(toward) * std::numbers::pi / 2);
  // Pointing right in its own space.
  cairo_move_to(cr, -0.36, -0.12);
  cairo_line_to(cr, 0.02, -0.12);
  cairo_line_to(cr, 0.02, -0.3);
  cairo_line_to(cr, 0.4, 0);
  cairo_line_to(cr, 0.02, 0.3);
  cairo_line_to(cr, 0.02, 0.12);
  cairo_line_to(cr, -0.36, 0.12);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  c.Set({1, 1, 1, 1});
  cairo_set_line_width(cr, 0.08);
  cairo_stroke_preserve(cr);
  c.Set(fill);
  cairo_fill(cr);
  return c.Finish();
}

}  // namespace ludo::art
