/*
 * Drives the dispatcher through a test runtime: the cases build objects, push pointer and key
 * events into the runtime's Input, call Step and check the effects. Events pushed before one Step
 * are handled in order within it, while a press and release split over two Steps check that the
 * held state survives between them.
 */
#include "engine/ui/pointer_dispatch.h"

#include <gtest/gtest.h>

#include "engine/draw_order.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

struct DispatchTest : ::testing::Test {
  testing::TestRuntime rt;
  // Anchors and pivot at zero make `r` the button's rectangle from its parent's origin. The
  // handler keeps the `clicks` pointer, so the counter must live as long as the button can be
  // clicked.
  GameObject* MakeButton(const char* name, Rect r, int* clicks) {
    GameObject* o = GameObject::Create(name);
    o->transform().anchorMin = o->transform().anchorMax = {0, 0};
    o->transform().pivot = {0, 0};
    o->transform().localPosition = {r.x, r.y, 0};
    o->transform().sizeDelta = {r.width, r.height};
    o->AddComponent<Image>();
    o->AddComponent<Button>()->onClick.Add([clicks] { ++*clicks; });
    return o;
  }
};

// The buttons overlap from (100, 100) to (200, 200), so (150, 150) lies in both and (50, 50) only
// in the lower one.
TEST_F(DispatchTest, TopmostTargetTakesTheClickAndPanelsBlock) {
  int below = 0, above = 0;
  MakeButton("Below", {0, 0, 200, 200}, &below);
  GameObject* top = MakeButton("Above", {100, 100, 200, 200}, &above);
  rt.runtime().input().PointerClick({150, 150});
  rt.runtime().input().PointerClick({50, 50});
  rt.Step();
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  // The button stops reacting, but its Image is still a raycast target and goes on blocking the
  // one below.
  top->GetComponent<Button>()->interactable = false;
  rt.runtime().input().PointerClick({150, 150});
  rt.Step();
  EXPECT_EQ(above, 1) << "a non-interactable button ignores the press";
  EXPECT_EQ(below, 1) << "and still covers what lies beneath";
}

TEST_F(DispatchTest, AHeldButtonIsDrawnDarkerUntilReleased) {
  int clicks = 0;
  GameObject* o = MakeButton("Button", {0, 0, 200, 200}, &clicks);
  auto* image = o->GetComponent<Image>();
  image->color = Color::Rgb(200, 100, 40);
  Input& in = rt.runtime().input();
  in.Push({InputEvent::Kind::kPointerDown, {50, 50}, {}});
  rt.Step();
  EXPECT_TRUE(o->GetComponent<Button>()->pressed());
  // The undimmed red is 200/255, about 0.78, so a value under 0.7 proves the press darkened it.
  EXPECT_LT(image->color.r, 0.7f) << "darker while held";
  EXPECT_FLOAT_EQ(image->color.a, 1);
  in.Push({InputEvent::Kind::kPointerUp, {300, 300}, {}});  // released elsewhere: no click
  rt.Step();
  EXPECT_EQ(image->color, Color::Rgb(200, 100, 40)) << "its colour back";
  EXPECT_EQ(clicks, 0);

  in.Push({InputEvent::Kind::kPointerDown, {50, 50}, {}});
  rt.Step();
  GameObject::Destroy(o);  // destroyed while held: the release must not reach it
  rt.Step();
  in.Push({InputEvent::Kind::kPointerUp, {50, 50}, {}});
  rt.Step();
  EXPECT_EQ(clicks, 0);
}

// The limit counts characters, not bytes: "aé" plus "xyz" is cut to "aéxy", and the backspace
// leaves "aéx". Since "é" takes two bytes, a limit of four bytes would already have stopped at
// "aéx" and ended as "aé".
TEST_F(DispatchTest, ClickFocusesFieldTextAndKeysGoThere) {
  GameObject* o = GameObject::Create("Field");
  o->transform().Place({0.5f, 0.5f}, {400, 80});
  auto* field = o->AddComponent<InputField>();
  field->characterLimit = 4;
  std::string submitted;
  field->onSubmit.Add([&](const std::string& s) { submitted = s; });
  Input& in = rt.runtime().input();
  in.Push({InputEvent::Kind::kText, {}, "ab"});
  rt.Step();
  EXPECT_EQ(field->text(), "") << "no focus yet";
  in.PointerClick({360, 640});
  in.Push({InputEvent::Kind::kText, {}, "aé"});
  in.Push({InputEvent::Kind::kText, {}, "xyz"});
  in.Push({InputEvent::Kind::kBackspace, {}, {}});
  in.Push({InputEvent::Kind::kEnter, {}, {}});
  rt.Step();
  EXPECT_EQ(field->text(), "aéx");
  EXPECT_EQ(submitted, "aéx");
  // Deactivating the object must also drop the focus, or later text would go to a hidden field.
  o->SetActive(false);
  EXPECT_EQ(in.focused(), nullptr);
}

// Screen is created before Panel, so by tree order alone its child Overlay would be drawn first
// and covered. Order 10 lifts Overlay above the later root, for drawing and hit testing alike.
TEST_F(DispatchTest, AHigherSortingOrderIsDrawnAndHitAboveLaterRoots) {
  int toast = 0, panel = 0;
  GameObject* screen = GameObject::Create("Screen");
  screen->transform().Stretch();
  GameObject* overlay = MakeButton("Overlay", {0, 0, 200, 200}, &toast);
  overlay->SetParent(screen);
  overlay->set_sortingOrder(10);
  MakeButton("Panel", {0, 0, 200, 200}, &panel);  // a later root over the same place
  rt.runtime().input().PointerClick({50, 50});
  rt.Step();
  EXPECT_EQ(toast, 1) << "the higher layer takes the press";
  EXPECT_EQ(panel, 0);

  std::vector<std::string> order;
  VisitInDrawOrder(rt.runtime(), [&order](GameObject& o) { order.push_back(o.name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"Screen", "Panel", "Overlay"}));
}


// A dragged surface that records what it was told.
class Surface : public Component, public DragHandler {
 public:
  // Sums over all calls, so a test checks the total movement however many steps delivered it.
  Vec2 dragged, scrolled;
  int ends = 0;
  void OnDrag(Vec2 d) override { dragged = {dragged.x + d.x, dragged.y + d.y}; }
  void OnEndDrag() override { ++ends; }
  void OnScroll(Vec2 d) override { scrolled = {scrolled.x + d.x, scrolled.y + d.y}; }
};

TEST_F(DispatchTest, AHeldPointerDragsTheSurfaceBelowItAndClicksNothing) {
  int clicks = 0;
  // The list has no graphic of its own: the press hits the row, and the handler is found by
  // climbing to its parent.
  GameObject* row = MakeButton("Row", {0, 0, 200, 100}, &clicks);
  GameObject* list = GameObject::Create("List");
  list->transform().Stretch();
  row->SetParent(list);
  auto* surface = list->AddComponent<Surface>();
  Input& in = rt.runtime().input();
  using K = InputEvent::Kind;

  // A small wobble is still a click.
  in.Push({K::kPointerDown, {50, 50}, {}});
  // The move is (5, 6), about 7.8 units long, which must stay within the drag threshold.
  in.Push({K::kPointerMove, {55, 56}, {}});
  in.Push({K::kPointerUp, {55, 56}, {}});
  rt.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(surface->dragged.y, 0) << "below the threshold nothing is dragged";

  // A long move drags by every step, and the release is not a click.
  in.Push({K::kPointerDown, {50, 50}, {}});
  in.Push({K::kPointerMove, {50, 40}, {}});
  in.Push({K::kPointerMove, {50, 20}, {}});
  in.Push({K::kPointerMove, {50, 90}, {}});
  // y = 90 is still inside the row, which is 100 high, so only the drag keeps this release from
  // being a click.
  in.Push({K::kPointerUp, {50, 90}, {}});
  rt.Step();
  EXPECT_EQ(clicks, 1);
  // The steps add up to the last position minus the press point, 90 - 50 = 40, whichever move
  // started the drag.
  EXPECT_FLOAT_EQ(surface->dragged.y, 40) << "the surface follows the pointer from where it was pressed";
  EXPECT_EQ(surface->ends, 1);

  // Moves without a press, and the wheel over the row, reach the surface as scrolls only.
  in.Push({K::kPointerMove, {50, 300}, {}});
  in.Push({K::kWheel, {50, 50}, {}, {0, -80}});
  rt.Step();
  EXPECT_FLOAT_EQ(surface->dragged.y, 40);
  EXPECT_FLOAT_EQ(surface->scrolled.y, -80);
}

}  // namespace
}  // namespace ludo
