// Canvas: a Cairo surface of a given pixel size, drawn on in a unit square and handed out as an
// RgbaImage.
//
// The drawing functions of this library open one, draw with Cairo in coordinates 0..1 (the picture's
// width is 1; a picture taller than wide reaches 0..height/width), and call Finish(), which converts
// Cairo's premultiplied native-endian pixels into the straight RGBA rows of RgbaImage. Only .cpp files
// of this folder include this header (it names Cairo's types).
#pragma once

#include <cairo.h>

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

class Canvas {
 public:
  // A transparent picture `width` x `height` pixels (each at least 1).
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  void Set(Paint paint) const;
  void RoundedRect(double x, double y, double w, double h, double radius) const;
  void Circle(double x, double y, double radius) const;

  // The picture drawn so far. The canvas is spent afterwards.
  std::shared_ptr<const RgbaImage> Finish();

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace ludo::art
