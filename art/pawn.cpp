#include "art/pawn.h"

#include <numbers>

#include "art/canvas.h"

namespace ludo::art {
namespace {

// The pawn's silhouette: head circle, body from the neck flaring to the base, base ellipse.
void Silhouette(const Canvas& c) {
  cairo_t* cr = c.cr();
  c.Circle(0.5, 0.29, 0.165);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0.40, 0.43);
  cairo_curve_to(cr, 0.40, 0.58, 0.26, 0.66, 0.22, 0.78);
  cairo_line_to(cr, 0.78, 0.78);
  cairo_curve_to(cr, 0.74, 0.66, 0.60, 0.58, 0.60, 0.43);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.79);
  cairo_scale(cr, 0.31, 0.1);
  c.Circle(0, 0, 1);
  cairo_restore(cr);
}

}  // namespace

std::shared_ptr<const RgbaImage> Pawn(int pixels, Paint body) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Shadow on the square, below and a little to the right.
  cairo_save(cr);
  cairo_translate(cr, 0.54, 0.88);
  cairo_scale(cr, 0.36, 0.08);
  c.Circle(0, 0, 1);
  cairo_restore(cr);
  c.Set({0, 0, 0, 0.35f});
  cairo_fill(cr);

  // White halo, then the dark outline, then the body with a sideways light.
  Silhouette(c);
  c.Set({1, 1, 1, 1});
  cairo_set_line_width(cr, 0.11);
  cairo_stroke_preserve(cr);
  c.Set(body.Darker(0.6f));
  cairo_set_line_width(cr, 0.055);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0.2, 0, 0.8, 0);
  const Paint light = body.Lighter(0.35f), dark = body.Darker(0.25f);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.45, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);

  // A gloss on the head.
  cairo_save(cr);
  cairo_translate(cr, 0.45, 0.23);
  cairo_scale(cr, 0.07, 0.045);
  c.Circle(0, 0, 1);
  cairo_restore(cr);
  c.Set({1, 1, 1, 0.7f});
  cairo_fill(cr);
  return c.Finish();
}

}  // namespace ludo::art
