/*
 * Composes a picture on one Canvas that the Sketch owns. The constructor scales the context once,
 * so the shape methods pass the caller's units straight through; each builds a path, sets the
 * paint and fills, and later shapes cover earlier ones.
 */
#include "art/sketch.h"

#include <cstdint>
#include <vector>

#include "art/canvas.h"

namespace ludo::art {

Sketch::Sketch(int pixels_wide, int pixels_high, float units_wide)
    : canvas_(std::make_unique<Canvas>(pixels_wide, pixels_high)), unit_(units_wide > 0 ? 1.0 / units_wide : 1.0) {
  // The canvas is 1 wide, so with 15 units across, one unit is 1/15. A zero, negative or NaN width
  // leaves the canvas's own coordinates.
  cairo_scale(canvas_->cr(), unit_, unit_);
}

// Defined here because unique_ptr needs the complete Canvas type to delete it.
Sketch::~Sketch() = default;

void Sketch::Rect(float x, float y, float w, float h, Paint paint) {
  cairo_rectangle(canvas_->cr(), x, y, w, h);
  canvas_->Set(paint);
  cairo_fill(canvas_->cr());
}

void Sketch::RoundedRect(float x, float y, float w, float h, float radius, Paint paint) {
  canvas_->RoundedRect(x, y, w, h, radius);
  canvas_->Set(paint);
  cairo_fill(canvas_->cr());
}

void Sketch::Circle(float cx, float cy, float radius, Paint paint) {
  canvas_->Circle(cx, cy, radius);
  canvas_->Set(paint);
  cairo_fill(canvas_->cr());
}

void Sketch::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Paint paint) {
  cairo_t* cr = canvas_->cr();
  cairo_move_to(cr, ax, ay);
  cairo_line_to(cr, bx, by);
  cairo_line_to(cr, cx, cy);
  cairo_close_path(cr);
  canvas_->Set(paint);
  cairo_fill(cr);
}

void Sketch::Picture(const RgbaImage* picture, float x, float y, float w, float h) {
  // Written as !(w > 0) so that NaN sizes are refused too; the byte check keeps the loop below
  // inside the pixel buffer.
  if (picture == nullptr || picture->empty() || picture->pixels.size() < picture->ByteSize() || !(w > 0) || !(h > 0)) return;
  // Cairo wants premultiplied pixels in native byte order.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are addressed by Cairo's stride, which may be larger than width * 4.
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* in = picture->pixels.data();
  for (int row = 0; row < picture->height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int col = 0; col < picture->width; ++col, in += 4) {
      const std::uint32_t a = in[3];
      // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[col] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_t* cr = canvas_->cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / picture->width, h / picture->height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

std::shared_ptr<const RgbaImage> Sketch::Finish() { return canvas_->Finish(); }

}  // namespace ludo::art
