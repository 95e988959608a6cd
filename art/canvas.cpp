/*
 * Wraps a Cairo image surface and its context, which the object owns and releases together.
 * Drawing happens in units of the picture's width, and Finish copies the result into a separate
 * RgbaImage, turning premultiplied words into straight RGBA bytes. The image therefore outlives
 * the canvas.
 */
#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ludo::art {

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
  // Both axes use the width, so circles stay round; a 200 x 100 picture reaches down to y = 0.5.
  cairo_scale(cr_, width_, width_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Set(Paint p) const { cairo_set_source_rgba(cr_, p.r, p.g, p.b, p.a); }

void Canvas::RoundedRect(double x, double y, double w, double h, double radius) const {
  constexpr double pi = std::numbers::pi;
  // A larger radius would make the corner arcs overlap, so it is capped at half the shorter side.
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - radius, y + radius, radius, -pi / 2, 0);
  cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, pi / 2);
  cairo_arc(cr_, x + radius, y + h - radius, radius, pi / 2, pi);
  cairo_arc(cr_, x + radius, y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr_);
}

void Canvas::Circle(double x, double y, double radius) const {
  // Without a new subpath, Cairo would join the arc to the current point with a line.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x, y, radius, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
}

std::shared_ptr<const RgbaImage> Canvas::Finish() {
  // Cairo may still have pending drawing, which has to reach the memory before it is read.
  cairo_surface_flush(surface_);
  auto image = std::make_shared<RgbaImage>();
  image->width = width_;
  image->height = height_;
  image->pixels.resize(image->ByteSize());
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::uint8_t* out = image->pixels.data();
  for (int y = 0; y < height_; ++y) {
    // Rows are found by stride, which may be larger than width times 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t argb = row[x];  // premultiplied, in native byte order
      const std::uint32_t a = argb >> 24;
      // Divides by alpha with rounding: c = 64 and a = 128 give (16320 + 64) / 128 = 128. Zero
      // alpha gives 0 instead of a division by zero, and the cap keeps the result within a byte.
      auto straight = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      *out++ = straight((argb >> 16) & 0xff);
      *out++ = straight((argb >> 8) & 0xff);
      *out++ = straight(argb & 0xff);
      *out++ = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

}  // namespace ludo::art
