// ShapeMesh: the filled shapes of the renderer as triangle lists in canvas units.
//
// Pure geometry, no SDL: the renderer turns a mesh into SDL vertices. Curves get enough segments
// that the chord never strays more than about a tenth of an output pixel from the true circle, given
// how many output pixels one canvas unit covers (`pixels_per_unit`).
#pragma once

#include <vector>

#include "engine/math.h"

namespace ludo {

struct ShapeMesh {
  std::vector<Vec2> points;
  std::vector<int> indices;  // three per triangle, into `points`
};

// Segments of a full turn for a circle of `radius` canvas units: at least 24, at most 256.
int CircleSegments(float radius, float pixels_per_unit);

// A disc: a fan around the centre. Empty for a radius <= 0.
ShapeMesh CircleMesh(Vec2 center, float radius, float pixels_per_unit);

// The band between `inner` and `outer`, starting at the top and running clockwise on screen (y down)
// over `fraction` of a turn, clamped to 0..1. Empty for fraction 0 or outer <= inner. inner <= 0
// gives a pie slice.
ShapeMesh RingMesh(Vec2 center, float outer, float inner, float fraction, float pixels_per_unit);

// A rectangle whose corners are quarter circles of `radius`, clamped to half the shorter side.
// A radius <= 0 gives the plain rectangle. Empty for a rectangle without area.
ShapeMesh RoundedRectMesh(const Rect& rect, float radius, float pixels_per_unit);

}  // namespace ludo
