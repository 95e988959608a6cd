/*
 * Draws dice pictures with Cairo: each picture function makes its own canvas, sets up transforms,
 * draws in unit coordinates and returns what Finish gives. Face does the shared drawing and takes
 * its pip centres from PipsOf. Later paint covers earlier paint, so shadows come first, then the
 * body, then the pips.
 */
#include "art/dice_art.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <vector>

#include "art/canvas.h"

namespace ludo::art {
namespace {

struct Pip {
  double x, y;
};

std::vector<Pip> PipsOf(int value) {
  constexpr double a = 0.28, m = 0.5, b = 0.72;
  // Clamping first makes 0 count as one and 9 as six, so the default case is reached only for six.
  switch (std::clamp(value, 1, 6)) {
    case 1: return {{m, m}};
    case 2: return {{b, a}, {a, b}};
    case 3: return {{b, a}, {m, m}, {a, b}};
    case 4: return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5: return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    default: return {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
  }
}

// One face on the unit square of the current user space: body, bevel, pips.
void Face(const Canvas& c, int value, bool flat) {
  cairo_t* cr = c.cr();
  c.RoundedRect(0.04, 0.04, 0.92, 0.92, 0.18);
  c.Set(Paint::Rgb(130, 132, 145));
  cairo_set_line_width(cr, 0.05);
  // The stroke is centred on the edge and the fill then covers its inner half, so 0.025 of the
  // 0.05 width stays visible as the rim. The path is kept because the fill needs it too.
  cairo_stroke_preserve(cr);
  if (flat) {
    c.Set(Paint::Rgb(250, 250, 250));
  } else {
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0.04, 0, 0.96);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.84, 0.85, 0.88);
    cairo_set_source(cr, body);
    // The context holds its own reference to the gradient, so this one can be dropped before the
    // fill.
    cairo_pattern_destroy(body);
  }
  cairo_fill(cr);
  const Paint pip = value == 1 ? Paint::Rgb(200, 30, 40) : Paint::Rgb(28, 28, 36);
  const double radius = value == 1 ? 0.12 : 0.085;
  for (const Pip& p : PipsOf(value)) {
    c.Circle(p.x, p.y, radius);
    c.Set(pip);
    cairo_fill(cr);
    c.Circle(p.x - radius * 0.3, p.y - radius * 0.3, radius * 0.3);
    c.Set({1, 1, 1, 0.25f});
    cairo_fill(cr);
  }
}

void Shadow(const Canvas& c) {
  c.RoundedRect(0.07, 0.09, 0.9, 0.9, 0.18);
  c.Set({0, 0, 0, 0.3f});
  cairo_fill(c.cr());
}

}  // namespace

int PipCount(int value) { return static_cast<int>(PipsOf(value).size()); }

std::shared_ptr<const RgbaImage> DiceFace(int pixels, int value) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 0.02, 0.02);
  cairo_scale(cr, 0.94, 0.94);
  Shadow(c);
  Face(c, value, false);
  return c.Finish();
}

std::shared_ptr<const RgbaImage> TumblingFace(int pixels, int value, float degrees) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  // Cairo applies the last transform to points first: the face's centre goes to the origin, is
  // scaled and turned there, then moves to the middle of the picture.
  cairo_translate(cr, 0.5, 0.5);
  cairo_rotate(cr, degrees * std::numbers::pi / 180.0);
  // The rounded corners lie about 0.6 from the centre; 0.72 brings them to about 0.43, within the
  // 0.5 half-width at whatever angle.
  cairo_scale(cr, 0.72, 0.72);
  cairo_translate(cr, -0.5, -0.5);
  Shadow(c);
  Face(c, value, false);
  return c.Finish();
}

std::shared_ptr<const RgbaImage> IdleDice(int pixels) {
  Canvas c(pixels, pixels);
  cairo_t* cr = c.cr();
  // An isometric cube: top, left and right faces, each a unit face mapped by an affine matrix.
  const double cx = 0.5, top = 0.08, w = 0.4, h = 0.23, side = 0.42;
  struct FaceMap {
    int value;
    cairo_matrix_t m;
    double shade;
  };
  std::array<FaceMap, 3> faces{};
  // Unit x runs along xx/yx, unit y along xy/yy; origin x0/y0.
  cairo_matrix_init(&faces[0].m, w, h, -w, h, cx, top);                 // top face
  // Unit point (1, 0) lands on (0.5, 0.54), the origin of the right face, so the two sides meet
  // along one vertical edge.
  cairo_matrix_init(&faces[1].m, w, h, 0, side, cx - w, top + h);       // left face
  cairo_matrix_init(&faces[2].m, w, -h, 0, side, cx, top + 2 * h);      // right face
  faces[0].value = 1;
  faces[1].value = 2;
  faces[2].value = 3;
  faces[0].shade = 0;
  faces[1].shade = 0.1;
  faces[2].shade = 0.22;

  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.93);
  cairo_scale(cr, 0.36, 0.06);
  c.Circle(0, 0, 1);
  cairo_restore(cr);
  c.Set({0, 0, 0, 0.3f});
  cairo_fill(cr);

  for (const FaceMap& f : faces) {
    cairo_save(cr);
    cairo_transform(cr, &f.m);
    Face(c, f.value, true);
    if (f.shade > 0) {
      c.RoundedRect(0.04, 0.04, 0.92, 0.92, 0.18);
      c.Set({0, 0, 0, static_cast<float>(f.shade)});
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  return c.Finish();
}

}  // namespace ludo::art
