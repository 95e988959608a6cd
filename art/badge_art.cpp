/*
 * Draws medals, glows and panels on a Canvas in width-relative coordinates, each ending in Finish.
 * Shapes drawn later cover earlier ones, so the ribbon comes before the medal and the panel's rim
 * after its fill. Shading comes from gradients between lighter and darker variants of one colour,
 * or, for the glow, from fading alpha.
 */
#include "art/badge_art.h"

#include <algorithm>

#include "art/canvas.h"

namespace ludo::art {

Paint MedalColor(int place) {
  switch (place) {
    case 1: return Paint::Rgb(242, 184, 28);
    case 2: return Paint::Rgb(176, 184, 196);
    case 3: return Paint::Rgb(200, 122, 60);
    default: return Paint::Rgb(90, 130, 190);
  }
}

std::shared_ptr<const RgbaImage> RankBadge(int pixels, int place) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  const Paint medal = MedalColor(place);
  // The ribbon's two tails behind the medal.
  const Paint ribbon = place == 1 ? Paint::Rgb(200, 40, 50) : Paint::Rgb(40, 90, 170);
  // Mirrors one tail outline to the left and right; both become subpaths of a single path and are
  // filled together.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, 0.5 + side * 0.06, 0.5);
    cairo_line_to(cr, 0.5 + side * 0.3, 0.98);
    cairo_line_to(cr, 0.5 + side * 0.2, 0.9);
    cairo_line_to(cr, 0.5 + side * 0.08, 0.98);
    cairo_close_path(cr);
  }
  c.Set(ribbon);
  cairo_fill(cr);
  // The dark disc is 0.05 larger in radius than the shaded one drawn over it, which leaves a rim
  // around the medal.
  c.Circle(0.5, 0.44, 0.4);
  c.Set(medal.Darker(0.45f));
  cairo_fill(cr);
  c.Circle(0.5, 0.44, 0.35);
  cairo_pattern_t* shine = cairo_pattern_create_linear(0.2, 0.1, 0.8, 0.8);
  const Paint lit = medal.Lighter(0.45f);
  cairo_pattern_add_color_stop_rgb(shine, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(shine, 1, medal.r, medal.g, medal.b);
  cairo_set_source(cr, shine);
  cairo_pattern_destroy(shine);
  cairo_fill(cr);
  return c.Finish();
}

std::shared_ptr<const RgbaImage> Glow(int pixels, Paint color) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  // Inside radius 0.25 the glow keeps the full colour, then its alpha falls to 0 at 0.5, the edge
  // of the picture.
  cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0.25, 0.5, 0.5, 0.5);
  cairo_pattern_add_color_stop_rgba(glow, 0, color.r, color.g, color.b, color.a);
  cairo_pattern_add_color_stop_rgba(glow, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, glow);
  c.Circle(0.5, 0.5, 0.5);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  return c.Finish();
}

}  // namespace ludo::art

namespace ludo::art {

std::shared_ptr<const RgbaImage> PanelPicture(int pixels_wide, int pixels_high, float radius, Paint fill) {
  Canvas c(pixels_wide, pixels_high);
  cairo_t* cr = c.cr();
  // Pixel sizes are divided by the width to match the canvas: a 200 x 100 panel with radius 10
  // gets h = 0.5, r = 0.05 and a rim of 0.01. The max avoids dividing by zero.
  const double w = 1, h = static_cast<double>(pixels_high) / std::max(pixels_wide, 1);
  const double r = radius / std::max(pixels_wide, 1), rim = 2.0 / std::max(pixels_wide, 1);
  c.RoundedRect(0, 0, w, h, r);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
  const Paint top = fill.Lighter(0.12f), bottom = fill.Darker(0.12f);
  cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, shade);
  cairo_pattern_destroy(shade);
  cairo_fill(cr);
  // A stroke lies half on each side of its path, so the inset of half a rim keeps all of it inside
  // the panel.
  c.RoundedRect(rim / 2, rim / 2, w - rim, h - rim, r);
  c.Set({1, 1, 1, 0.18f});
  cairo_set_line_width(cr, rim);
  cairo_stroke(cr);
  return c.Finish();
}

}  // namespace ludo::art
