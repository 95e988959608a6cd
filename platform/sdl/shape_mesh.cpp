/*
 * Builds circles, rings and rounded rectangles as indexed triangle lists in canvas units, with
 * curves divided finely enough for their size in output pixels. Circles and rounded rectangles
 * store a centre first and then a clockwise outline, which CloseFan turns into triangles; a ring
 * has no centre and is a band of quads. Shapes without area come back as an empty mesh, so callers
 * can pass zero or negative sizes. Nothing is kept between calls.
 */
#include "platform/sdl/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ludo {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// The point at `angle` radians clockwise from the top (screen y grows downwards).
Vec2 OnCircle(Vec2 center, float radius, float angle) {
  return {center.x + radius * std::sin(angle), center.y - radius * std::cos(angle)};
}

// Fans out from points[0] over the closed convex outline points[1..].
void CloseFan(ShapeMesh* mesh) {
  int outline = static_cast<int>(mesh->points.size()) - 1;
  for (int i = 1; i <= outline; ++i) {
    // The last triangle wraps to point 1, since 0 is the centre. Four outline points give (0,1,2),
    // (0,2,3), (0,3,4), (0,4,1).
    int next = i == outline ? 1 : i + 1;
    mesh->indices.insert(mesh->indices.end(), {0, i, next});
  }
}

}  // namespace

int CircleSegments(float radius, float pixels_per_unit) {
  // The chord error r * (1 - cos(pi / n)) ~ r * pi^2 / (2 n^2) stays constant when n grows with the
  // square root of the radius in pixels.
  float pixels = std::max(0.0f, radius * pixels_per_unit);
  // A radius of 80 pixels gives 72 segments. The lower limit holds up to 9 pixels and the upper
  // one from 1024; between them the error stays below about 0.08 pixel.
  float segments = std::clamp(std::ceil(8.0f * std::sqrt(pixels)), 24.0f, 256.0f);  // clamped before the cast
  return static_cast<int>(segments);
}

ShapeMesh CircleMesh(Vec2 center, float radius, float pixels_per_unit) {
  ShapeMesh mesh;
  // Written as a negation so that NaN is rejected too.
  if (!(radius > 0)) return mesh;
  int segments = CircleSegments(radius, pixels_per_unit);
  mesh.points.reserve(segments + 1);
  mesh.points.push_back(center);
  for (int i = 0; i < segments; ++i) mesh.points.push_back(OnCircle(center, radius, kTurn * i / segments));
  CloseFan(&mesh);
  return mesh;
}

ShapeMesh RingMesh(Vec2 center, float outer, float inner, float fraction, float pixels_per_unit) {
  ShapeMesh mesh;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // A negative inner radius becomes 0, which turns the ring into a pie slice.
  inner = std::max(inner, 0.0f);
  if (!(fraction > 0) || !(outer > inner)) return mesh;
  int segments = std::max(1, static_cast<int>(std::ceil(CircleSegments(outer, pixels_per_unit) * fraction)));
  float sweep = kTurn * fraction;
  mesh.points.reserve(2 * (segments + 1));
  // Runs one step past the last segment because the end edge needs its own pair of points, even on
  // a full turn, where it coincides with the first pair.
  for (int i = 0; i <= segments; ++i) {
    float angle = sweep * static_cast<float>(i) / static_cast<float>(segments);
    mesh.points.push_back(OnCircle(center, outer, angle));
    mesh.points.push_back(OnCircle(center, inner, angle));
  }
  for (int i = 0; i < segments; ++i) {
    // Outer points have even indices and inner ones odd, so segment 0 yields (0,2,1) and (1,2,3).
    int o0 = 2 * i, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    mesh.indices.insert(mesh.indices.end(), {o0, o1, i0, i0, o1, i1});
  }
  return mesh;
}

ShapeMesh RoundedRectMesh(const Rect& rect, float radius, float pixels_per_unit) {
  ShapeMesh mesh;
  if (!(rect.width > 0) || !(rect.height > 0)) return mesh;
  // Beyond half the shorter side the corner centres would cross over: a 200 x 100 rectangle asked
  // for radius 80 gets 50.
  radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  mesh.points.push_back(rect.Center());
  if (!(radius > 0)) {
    mesh.points.insert(mesh.points.end(), {{rect.x, rect.y},
                                           {rect.x + rect.width, rect.y},
                                           {rect.x + rect.width, rect.y + rect.height},
                                           {rect.x, rect.y + rect.height}});
    CloseFan(&mesh);
    return mesh;
  }
  int quarter = std::max(4, CircleSegments(radius, pixels_per_unit) / 4);
  // Corner centres clockwise from the top-right; each arc sweeps a quarter turn, clockwise.
  const Vec2 corners[4] = {{rect.x + rect.width - radius, rect.y + radius},
                           {rect.x + rect.width - radius, rect.y + rect.height - radius},
                           {rect.x + radius, rect.y + rect.height - radius},
                           {rect.x + radius, rect.y + radius}};
  // The corner order must match the angles, since corner c starts at c quarter turns. Both ends of
  // each arc are stored, and the fan joins one arc's end to the next one's start, forming the
  // straight sides.
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= quarter; ++i) {
      float angle = kTurn / 4 * (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(quarter));
      mesh.points.push_back(OnCircle(corners[c], radius, angle));
    }
  }
  CloseFan(&mesh);
  return mesh;
}

}  // namespace ludo
