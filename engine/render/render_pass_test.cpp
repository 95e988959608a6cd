// The render pass: which graphics it draws, and the world rectangles it draws them at (computed once
// per object inside the pass, and equal to what the transforms give outside it).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {

// Records the rectangles filled, in order.
class RectRecorder final : public Renderer {
 public:
  std::vector<Rect> rects;
  void BeginFrame(Color) override { rects.clear(); }
  void FillRect(const Rect& r, Color) override { rects.push_back(r); }
  void FillRoundedRect(const Rect& r, float, Color) override { rects.push_back(r); }
  void FillCircle(Vec2, float, Color) override {}
  void FillRing(Vec2, float, float, float, Color) override {}
  void FillTriangle(Vec2, Vec2, Vec2, Color) override {}
  void DrawImage(const std::shared_ptr<const RgbaImage>&, const Rect&, Color) override {}
  void DrawText(std::string_view, const Rect&, float, Color, TextAlign, bool) override {}
  void EndFrame() override {}
  bool ReadPixels(RgbaImage*) override { return false; }
};

// A graphic of the program's own, drawn like the engine's.
class Marker : public Graphic {
 public:
  void Draw(Renderer& renderer) const override { renderer.FillRoundedRect(transform().WorldRect(), 2, color); }
};

struct RenderPassTest : ::testing::Test {
  testing::TestRuntime rt;
  RectRecorder renderer;
};

TEST_F(RenderPassTest, DrawsEachActiveGraphicAtItsWorldRectangle) {
  // A scaled, off-centre chain four deep: every rectangle depends on all its ancestors.
  GameObject* a = GameObject::Create("A");
  a->transform().Place({0.25f, 0.5f}, {400, 600}, {10, -20});
  a->transform().localScale = {0.5f, 2, 1};
  GameObject* b = GameObject::Create("B", a);
  b->transform().anchorMin = {0.1f, 0.2f};
  b->transform().anchorMax = {0.9f, 0.6f};
  b->transform().pivot = {0, 1};
  b->transform().localPosition = {5, 7, 0};
  GameObject* c = GameObject::Create("C", b);
  c->transform().Place({1, 0}, {50, 30}, {-3, 4});
  c->transform().localScale = {3, 0.25f, 1};
  GameObject* d = GameObject::Create("D", c);
  d->transform().Stretch(2);
  std::vector<GameObject*> chain{a, b, c, d};
  for (GameObject* o : chain) o->AddComponent<Image>();
  d->AddComponent<Marker>();
  GameObject* hidden = GameObject::Create("Hidden", a);
  hidden->AddComponent<Image>();
  hidden->SetActive(false);
  GameObject* copy = GameObject::Instantiate(*c, a);  // a copied graphic draws too

  std::vector<Rect> expected;
  for (GameObject* o : chain) expected.push_back(o->transform().WorldRect());
  expected.push_back(d->transform().WorldRect());  // the marker
  // The copy has the images only: the marker is not a copyable component.
  for (GameObject* o : {copy, copy->GetChild(0)}) expected.push_back(o->transform().WorldRect());

  rt.runtime().Render(renderer);
  EXPECT_EQ(renderer.rects, expected);

  // Nothing is remembered past the pass: a move shows in the next one.
  a->transform().localPosition.x += 100;
  const float moved = d->transform().WorldRect().x;
  EXPECT_NEAR(moved - expected[3].x, 100, 1e-3);
  rt.runtime().Render(renderer);
  ASSERT_EQ(renderer.rects.size(), expected.size());
  EXPECT_EQ(renderer.rects[3].x, moved);
}

TEST_F(RenderPassTest, SetPositionRoundTripsThroughScaledParents) {
  GameObject* a = GameObject::Create("A");
  a->transform().localScale = {2, 0.5f, 1};
  a->transform().pivot = {0.2f, 0.7f};
  GameObject* b = GameObject::Create("B", a);
  b->transform().Place({0.3f, 0.9f}, {10, 10});
  for (Vec3 target : {Vec3{100, 200, 0}, Vec3{-40, 1300, 1}, Vec3{360, 640, 0}}) {
    b->transform().SetPosition(target);
    Vec3 at = b->transform().position();
    EXPECT_NEAR(at.x, target.x, 1e-3);
    EXPECT_NEAR(at.y, target.y, 1e-3);
    EXPECT_NEAR(at.z, target.z, 1e-3);
  }
}

}  // namespace
}  // namespace ludo
