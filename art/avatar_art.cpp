/*
 * Paints a portrait from back to front on a Canvas: the shaded disc, shoulders, head, then hair
 * and face. AvatarLookOf supplies skin and hair colours for ids 1 to 4, while other ids get grey
 * colours and stop after the head. The disc also becomes the clip, so later shapes cannot spill
 * past it.
 */
#include "art/avatar_art.h"

#include <numbers>

#include "art/canvas.h"

namespace ludo::art {

AvatarLook AvatarLookOf(int id) {
  switch (id) {
    case 2: return {Paint::Rgb(198, 134, 66), Paint::Rgb(20, 20, 20)};
    case 3: return {Paint::Rgb(255, 219, 172), Paint::Rgb(200, 120, 40)};
    case 4: return {Paint::Rgb(141, 85, 36), Paint::Rgb(90, 90, 90)};
    default: return {Paint::Rgb(241, 194, 125), Paint::Rgb(60, 40, 20)};
  }
}

std::shared_ptr<const RgbaImage> AvatarPortrait(int pixels, int id, Paint backdrop) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  constexpr double pi = std::numbers::pi;
  c.Circle(0.5, 0.5, 0.48);
  cairo_pattern_t* back = cairo_pattern_create_radial(0.5, 0.35, 0.05, 0.5, 0.5, 0.5);
  const Paint lit = backdrop.Lighter(0.35f);
  cairo_pattern_add_color_stop_rgb(back, 0, lit.r, lit.g, lit.b);
  cairo_pattern_add_color_stop_rgb(back, 1, backdrop.r, backdrop.g, backdrop.b);
  cairo_set_source(cr, back);
  // The context holds its own reference to the pattern, so ours can be dropped before the fill.
  cairo_pattern_destroy(back);
  // Keeps the circle as the current path, which the clip on the next step needs.
  cairo_fill_preserve(cr);
  cairo_clip(cr);

  const bool person = id >= 1 && id <= 4;
  const AvatarLook look = person ? AvatarLookOf(id) : AvatarLook{Paint::Rgb(210, 214, 222), Paint::Rgb(150, 156, 170)};
  // Shoulders.
  cairo_save(cr);
  // The ellipse is centred just below the picture; its top reaches 1.02 - 0.3 = 0.72.
  cairo_translate(cr, 0.5, 1.02);
  cairo_scale(cr, 0.36, 0.3);
  c.Circle(0, 0, 1);
  cairo_restore(cr);
  c.Set(person ? look.hair.Lighter(0.25f) : look.hair);
  cairo_fill(cr);
  // Head.
  c.Circle(0.5, 0.45, 0.22);
  c.Set(look.skin);
  cairo_fill(cr);
  if (!person) return c.Finish();
  // Hair over the top of the head.
  cairo_new_sub_path(cr);
  // Since y grows downward, angles from pi to 2 pi run over the top of the head; the smile uses
  // angles below pi and so curves down.
  cairo_arc(cr, 0.5, 0.45, 0.235, pi * 1.05, pi * 1.95);
  cairo_curve_to(cr, 0.62, 0.34, 0.4, 0.36, 0.27, 0.42);
  cairo_close_path(cr);
  c.Set(look.hair);
  cairo_fill(cr);
  // Eyes and smile.
  c.Set(Paint::Rgb(30, 30, 40));
  c.Circle(0.42, 0.47, 0.027);
  cairo_fill(cr);
  c.Circle(0.58, 0.47, 0.027);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.028);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 0.5, 0.52, 0.08, pi * 0.2, pi * 0.8);
  c.Set(Paint::Rgb(170, 50, 60));
  cairo_stroke(cr);
  return c.Finish();
}

}  // namespace ludo::art
