// Sketch: a picture composed from simple shapes with Cairo, for drawings made of many parts that do
// not change (the board): fill rectangles, rounded rectangles, circles, triangles and place other
// pictures, in units of the caller's choice, then take the finished picture once.
#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "art/paint.h"

namespace ludo::art {

class Canvas;

class Sketch {
 public:
  // A transparent picture `pixels_wide` x `pixels_high`; the shapes' coordinates are in units, with
  // `units_wide` units across the picture.
  Sketch(int pixels_wide, int pixels_high, float units_wide);
  ~Sketch();
  Sketch(const Sketch&) = delete;
  Sketch& operator=(const Sketch&) = delete;

  void Rect(float x, float y, float w, float h, Paint paint);
  void RoundedRect(float x, float y, float w, float h, float radius, Paint paint);
  void Circle(float cx, float cy, float radius, Paint paint);
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Paint paint);
  // Draws `picture` stretched over the rectangle (nothing for a null or empty picture).
  void Picture(const RgbaImage* picture, float x, float y, float w, float h);

  // The picture drawn so far; the sketch is spent afterwards.
  std::shared_ptr<const RgbaImage> Finish();

 private:
  std::unique_ptr<Canvas> canvas_;
  double unit_;  // the unit's size in Canvas coordinates (the picture's width is 1)
};

}  // namespace ludo::art
