/*
 * Drives object trees through a test runtime and checks callback order, activation, refusal of
 * misuse, scene changes, prefab copying and layout. Each test builds its own tree with
 * GameObject::Create and calls rt.Step() where a frame has to pass, since a marked object is
 * destroyed only at the end of one. Recorder components append entries such as "P.Awake" to the
 * fixture's log, which is cleared between phases so that a comparison sees one phase alone.
 */
#include "engine/game_object.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/recorder.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

using testing::Recorder;

struct GameObjectTest : ::testing::Test {
  using Log = Recorder::Log;
  Log log;  // outlives the runtime, which clears its scenes last
  testing::TestRuntime rt;
};

TEST_F(GameObjectTest, ActivationOrderParentFirstAndDestroyChildrenFirst) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  parent->AddComponent<Recorder>(log);
  child->AddComponent<Recorder>(log);
  EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";

  parent->SetActive(true);
  // The parent finishes both Awake and OnEnable before the child gets its Awake; the Awakes are
  // not run as a separate pass.
  EXPECT_EQ(log, (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  log.clear();
  rt.Step();
  // Start waits for the first frame and runs just before the same object's Update, so P.Update
  // precedes C.Start.
  EXPECT_EQ(log, (Log{"P.Start", "P.Update", "C.Start", "C.Update"}));
  log.clear();

  parent->SetActive(false);
  parent->SetActive(true);
  // Awake does not repeat on reactivation, and disabling goes parent first, unlike OnDestroy
  // below.
  EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
  log.clear();

  GameObject::Destroy(parent);
  EXPECT_TRUE(child->activeInHierarchy()) << "destruction waits for the end of the frame";
  EXPECT_EQ(GameObject::Find("P"), nullptr) << "but a marked object is no longer found";
  rt.Step();
  // Marked objects still get this frame's Update, then the whole subtree is disabled before the
  // first OnDestroy runs.
  EXPECT_EQ(log, (Log{"P.Update", "C.Update", "P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("P"), nullptr);
}

TEST_F(GameObjectTest, ChildActiveInHierarchyFollowsAncestors) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  GameObject* c = GameObject::Create("C", b);
  b->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("A/B/C"), nullptr);
  EXPECT_EQ(a->FindChild("B/C"), c) << "FindChild sees inactive objects";
  b->SetActive(true);
  EXPECT_EQ(GameObject::Find("A/B/C"), c);
  EXPECT_EQ(c->Path(), "A/B/C");
}

TEST_F(GameObjectTest, MisuseIsRefusedNotFatal) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  EXPECT_FALSE(a->SetParent(b));
  EXPECT_EQ(b->parent(), a);
  GameObject::Destroy(b);
  GameObject::Destroy(b);
  GameObject::Destroy(a);  // b goes with a, once
  rt.Step();
  EXPECT_EQ(rt.runtime().scenes().active().roots().size(), 0u);
}

TEST_F(GameObjectTest, SceneChangeDestroysAllButPersistentObjects) {
  rt.runtime().scenes().Register("Next", [](Scene& s) { s.CreateRoot("Fresh"); });
  GameObject* kept = GameObject::Create("Kept");
  kept->AddComponent<Recorder>(log);
  GameObject::DontDestroyOnLoad(kept);
  GameObject::Create("Gone")->AddComponent<Recorder>(log);
  log.clear();
  rt.runtime().scenes().LoadScene("Next");
  rt.Step();
  EXPECT_EQ(GameObject::Find("Gone"), nullptr);
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
  EXPECT_EQ(GameObject::Find("Kept"), kept);
  EXPECT_NE(std::find(log.begin(), log.end(), "Gone.OnDestroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "Kept.OnDestroy"), log.end());
  EXPECT_EQ(rt.runtime().time().since_scene_load, 0.0);
}

// A row template pointing at its own label; a copy must point at the copy's label.
class Row : public Copyable<Row> {
 public:
  Text* label = nullptr;
  // Map finds the copied object and takes the component at the same index among its Text
  // components; a null label stays null.
  void RemapReferences(const CloneMap& map) override { label = map.Map(label); }
};

TEST_F(GameObjectTest, PrefabCopyKeepsLayoutAndRemapsInnerReferences) {
  GameObject* prefab = GameObject::Create("Row");
  prefab->SetActive(false);
  prefab->transform().Place({0.5f, 0}, {600, 80}, {0, 40});
  GameObject* label = GameObject::Create("Label", prefab);
  auto* text = label->AddComponent<Text>();
  text->text = "template";
  prefab->AddComponent<Row>()->label = text;

  GameObject* list = GameObject::Create("List");
  GameObject* copy = GameObject::Instantiate(*prefab, list);
  copy->SetActive(true);
  auto* row = copy->GetComponent<Row>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->label, copy->FindChild("Label")->GetComponent<Text>());
  EXPECT_NE(row->label, text);
  EXPECT_EQ(row->label->text, "template");
  EXPECT_EQ(copy->transform().sizeDelta, (Vec2{600, 80}));
  EXPECT_EQ(copy->parent(), list);
}

TEST_F(GameObjectTest, LayoutAnchorsPivotAndWorldPositionRoundTrip) {
  GameObject* panel = GameObject::Create("Panel");
  panel->transform().Place({0.5f, 0.5f}, {400, 200});
  // The anchor lands on the middle of the 720 x 1280 canvas, (360, 640); half the size taken off
  // gives 360 - 200 = 160 and 640 - 100 = 540.
  EXPECT_EQ(panel->transform().WorldRect(), (Rect{160, 540, 400, 200}));
  GameObject* child = GameObject::Create("Child", panel);
  child->transform().Stretch(10);
  // An inset of 10 on each side moves the corner by 10 and shrinks each dimension by 20, so 400 x
  // 200 becomes 380 x 180.
  EXPECT_EQ(child->transform().WorldRect(), (Rect{170, 550, 380, 180}));

  panel->transform().localScale = {2, 2, 1};
  GameObject* dot = GameObject::Create("Dot", panel);
  // The panel is doubled, so the world target must be converted through its scale to local values
  // and back; the tolerance absorbs float rounding.
  dot->transform().SetPosition({100, 100, 0});
  EXPECT_NEAR(dot->transform().position().x, 100, 1e-3);
  EXPECT_NEAR(dot->transform().position().y, 100, 1e-3);
  dot->SetParent(nullptr);  // local values kept: the dot is now laid out in the canvas
  EXPECT_EQ(dot->parent(), nullptr);
}

}  // namespace
}  // namespace ludo
