/*
 * Checks the meshes through their points rather than by drawing them: distances from the centre
 * for rings, a bounding box for rounded rectangles, and the segment count for curves. All sizes
 * are literal canvas units, mostly at one output pixel per unit, so no renderer is needed.
 */
#include "platform/sdl/shape_mesh.h"

#include <cmath>

#include <gtest/gtest.h>

namespace ludo {
namespace {

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(ShapeMeshTest, CurvesGetMoreSegmentsAsTheyGrowOnScreen) {
  EXPECT_EQ(CircleSegments(1, 1), 24);
  EXPECT_LT(CircleSegments(100, 0.5f), CircleSegments(100, 2));
  EXPECT_EQ(CircleSegments(1e6f, 1), 256);
  // The chord stays within a fifth of a pixel of the circle for the sizes the app draws.
  for (float radius : {20.0f, 80.0f, 300.0f}) {
    // A chord of an n-segment circle lies furthest inside the circle at its middle, by radius * (1
    // - cos(pi / n)). With radius 20 and the minimum of 24 segments that is 20 * (1 - cos 7.5°),
    // about 0.17, which still passes.
    int n = CircleSegments(radius, 1);
    EXPECT_LT(radius * (1 - std::cos(3.14159265f / n)), 0.2f) << radius;
  }
}

TEST(ShapeMeshTest, AHalfRingCoversTheRightHalfBetweenItsRadii) {
  const Vec2 center{100, 100};
  ShapeMesh half = RingMesh(center, 50, 30, 0.5f, 1);
  ASSERT_FALSE(half.indices.empty());
  EXPECT_EQ(half.indices.size() % 3, 0u);
  for (Vec2 p : half.points) {
    EXPECT_GE(p.x, center.x - 1e-3f);
    float d = Distance(p, center);
    EXPECT_TRUE(std::abs(d - 50) < 1e-3f || std::abs(d - 30) < 1e-3f) << d;
  }
  // It starts at the top and ends at the bottom.
  EXPECT_NEAR(half.points.front().y, 50, 1e-3f);
  // The points at the end of the arc come as an outer one followed by an inner one, so the last
  // but one lies on the outer radius: 100 + 50 = 150.
  EXPECT_NEAR(half.points[half.points.size() - 2].y, 150, 1e-3f);

  EXPECT_TRUE(RingMesh(center, 50, 30, 0, 1).indices.empty());
  EXPECT_TRUE(RingMesh(center, 30, 50, 1, 1).indices.empty());
  EXPECT_EQ(RingMesh(center, 50, 30, 7, 1).points.size(), RingMesh(center, 50, 30, 1, 1).points.size());
}

TEST(ShapeMeshTest, RoundedCornersStayInsideTheRectangle) {
  const Rect rect{10, 20, 100, 40};
  ShapeMesh mesh = RoundedRectMesh(rect, 500, 1);  // clamped to 20
  ASSERT_FALSE(mesh.indices.empty());
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (Vec2 p : mesh.points) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    // The corner arc at (10, 20) is centred on (30, 40) with radius 20, so its nearest point is 20
    // * sqrt(2) - 20, about 8.3, away.
    EXPECT_GT(Distance(p, {rect.x, rect.y}), 5);  // the corner itself is cut away
  }
  EXPECT_NEAR(min_x, 10, 1e-3f);
  EXPECT_NEAR(max_x, 110, 1e-3f);
  EXPECT_NEAR(min_y, 20, 1e-3f);
  EXPECT_NEAR(max_y, 60, 1e-3f);
  EXPECT_EQ(RoundedRectMesh(rect, 0, 1).points.size(), 5u);
  EXPECT_TRUE(RoundedRectMesh({0, 0, 0, 10}, 3, 1).indices.empty());
}

}  // namespace
}  // namespace ludo
