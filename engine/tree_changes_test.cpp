// Changes to the tree made from inside lifecycle callbacks: the walks in progress either carry on over
// what they started with, or the change is refused with a log line. Never a crash (these run under
// AddressSanitizer in the sanitizer build).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing/recorder.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

using testing::Recorder;
using Log = Recorder::Log;

// Collects lifecycle entries in `log` and engine messages in `warnings`. Members are constructed
// before the constructor body runs, so messages from setting up the runtime go to the earlier sink
// and do not count as warnings. The destructor body puts that sink back before the members go, so
// the runtime's teardown does not write to `warnings` either.
struct TreeChangesTest : ::testing::Test {
  TreeChangesTest() {
    previous_sink = Debug::SetSink([this](LogLevel, std::string_view text) { warnings.emplace_back(text); });
  }
  ~TreeChangesTest() override { Debug::SetSink(previous_sink); }

  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

  // The log outlives the runtime: objects still log while the runtime clears its scenes.
  Log log;
  std::vector<std::string> warnings;
  Debug::Sink previous_sink;
  testing::TestRuntime rt;
};

// A's OnDestroy asks for B to be destroyed while a destroy is already under way. When the whole
// object goes, B is already part of it and must not get its callbacks twice. When only A goes, B's
// request is made during the flush and is still carried out by that same flush.
TEST_F(TreeChangesTest, OnDestroyThatDestroysASiblingComponent) {
  struct Case {
    const char* what;
    bool destroy_object;  // else only the first component is destroyed
    Log expected;
  };
  const Case cases[] = {
      {"with the object", true, {"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}},
      {"by itself", false, {"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    GameObject* o = GameObject::Create("O");
    auto* a = o->AddComponent<Recorder>(log, "A");
    auto* b = o->AddComponent<Recorder>(log, "B");
    a->On(Recorder::kOnDestroy, [b] { GameObject::DestroyComponent(b); });
    rt.Step();
    // Drops the Awake, OnEnable, Start and Update entries of the first frame, so that the
    // comparison sees the destroy callbacks alone.
    log.clear();
    if (c.destroy_object) {
      GameObject::Destroy(o);
    } else {
      GameObject::DestroyComponent(a);
    }
    // Flushing directly instead of stepping keeps Update entries out of the log.
    rt.runtime().FlushDestroys();
    EXPECT_EQ(log, c.expected);
    if (c.destroy_object) {
      EXPECT_EQ(GameObject::Find("O"), nullptr);
    } else {
      EXPECT_TRUE(o->components().empty());
      GameObject::Destroy(o);
      rt.Step();
    }
  }
}

// Both requests are made before the frame that carries them out, so the second meets a component
// that is marked but still present. B checks that the repeated request does not take a sibling
// with it.
TEST_F(TreeChangesTest, AComponentDestroyedTwiceInOneFrameIsDestroyedOnce) {
  GameObject* o = GameObject::Create("O");
  auto* a = o->AddComponent<Recorder>(log, "A");
  o->AddComponent<Recorder>(log, "B");
  GameObject::DestroyComponent(a);
  GameObject::DestroyComponent(a);
  rt.Step();
  EXPECT_EQ(Count("A.OnDestroy"), 1);
  ASSERT_EQ(o->components().size(), 1u);
  EXPECT_EQ(Count("B.OnDestroy"), 0);
}

TEST_F(TreeChangesTest, DestroyCallbacksThatAddToTheDyingObject) {
  // The parent's component adds components to its own object, the child's adds siblings to itself:
  // both lists grow (and move in memory) while the destroy walk goes over them.
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  // D comes after C in the parent's list, so it shows that the walk still reaches a later sibling
  // once C's callback has made the list grow.
  GameObject::Create("D", parent)->AddComponent<Recorder>(log);
  parent->AddComponent<Recorder>(log)->On(Recorder::kOnDestroy, [this, parent] {
    // Eight additions make it likely that the component list outgrows its storage, which would
    // leave a reference or iterator held by the walk dangling.
    for (int i = 0; i < 8; ++i) parent->AddComponent<Recorder>(log, "late");
  });
  parent->AddComponent<Recorder>(log, "P2");
  child->AddComponent<Recorder>(log)->On(Recorder::kOnDestroy, [this, parent] {
    for (int i = 0; i < 8; ++i) GameObject::Create("late", parent)->AddComponent<Recorder>(log);
  });
  rt.Step();
  GameObject::Destroy(parent);
  // Destroy only marks the object: the OnDisable entries expected below are logged after this
  // clear, by the flush.
  log.clear();
  rt.runtime().FlushDestroys();
  // OnDisable runs over the whole subtree parent first, and only then OnDestroy runs children
  // first, so a parent's OnDestroy comes after those of its children.
  EXPECT_EQ(log, (Log{"P.OnDisable", "P2.OnDisable", "C.OnDisable", "D.OnDisable", "C.OnDestroy", "D.OnDestroy",
                      "P.OnDestroy", "P2.OnDestroy"}))
      << "what is added to an object being destroyed never wakes and goes with it";
  EXPECT_TRUE(rt.runtime().scenes().active().roots().empty());
}

// The scene of an object decides whether a scene load destroys it, so SetParent has to update it
// for the moved object and for its descendants, which Inner checks.
TEST_F(TreeChangesTest, AnObjectMovedAcrossScenesBelongsToItsNewParentsScene) {
  SceneManager& scenes = rt.runtime().scenes();
  scenes.Register("Next", [](Scene&) {});
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject::DontDestroyOnLoad(keeper);
  GameObject* stays = GameObject::Create("Stays");   // a scene object moved under a persistent one
  GameObject* leaves = GameObject::Create("Leaves", keeper);  // and the other way round
  GameObject* host = GameObject::Create("Host");
  GameObject::Create("Inner", stays);
  stays->AddComponent<Recorder>(log);
  leaves->AddComponent<Recorder>(log);

  ASSERT_TRUE(stays->SetParent(keeper));
  ASSERT_TRUE(leaves->SetParent(host));
  EXPECT_EQ(stays->scene(), &scenes.persistent());
  EXPECT_EQ(stays->FindChild("Inner")->scene(), &scenes.persistent());
  EXPECT_EQ(leaves->scene(), &scenes.active());

  scenes.LoadScene("Next");
  rt.Step();
  EXPECT_EQ(GameObject::Find("Keeper/Stays"), stays);
  // Stays was created in the unloaded scene but now hangs under Keeper, so it survives. Leaves
  // began under Keeper and goes with Host.
  EXPECT_EQ(Count("Stays.OnDestroy"), 0);
  EXPECT_EQ(Count("Leaves.OnDestroy"), 1);

  // Both use the object's scene: it must be the live persistent one, not the unloaded scene.
  ASSERT_TRUE(stays->SetParent(nullptr));
  // Keeper holds index 0 among the persistent roots, and Stays is appended after it.
  EXPECT_EQ(stays->GetSiblingIndex(), 1u);
  GameObject::Destroy(stays);
  rt.Step();
  EXPECT_EQ(Count("Stays.OnDestroy"), 1);
  EXPECT_EQ(scenes.persistent().roots().size(), 1u);
}

// Whatever A's Update does to the row, an object still active is updated exactly once in that
// frame. Moving C under A brings its update forward, since A's children are walked before B.
// Moving B under C leaves it in its old turn, with no second visit when C's children are reached.
// Destroy waits until the updates are over, so B still updates, while SetActive(false) takes
// effect at once and C misses its turn.
TEST_F(TreeChangesTest, TheUpdateWalkVisitsEachObjectOnceAFrame) {
  // Row: A, B, C under a root. Each case changes the row from A's Update.
  struct Case {
    const char* what;
    void (*change)(GameObject* a, GameObject* b, GameObject* c);
    Log first_frame;
  };
  const Case cases[] = {
      {"B moved under C", [](GameObject*, GameObject* b, GameObject* c) { b->SetParent(c); },
       {"A.Update", "B.Update", "C.Update"}},
      {"C moved under A", [](GameObject* a, GameObject*, GameObject* c) { c->SetParent(a); },
       {"A.Update", "C.Update", "B.Update"}},
      {"A moved last", [](GameObject* a, GameObject*, GameObject*) { a->SetSiblingIndex(2); },
       {"A.Update", "B.Update", "C.Update"}},
      {"B moved first", [](GameObject*, GameObject* b, GameObject*) { b->SetSiblingIndex(0); },
       {"A.Update", "B.Update", "C.Update"}},
      {"B destroyed", [](GameObject*, GameObject* b, GameObject*) { GameObject::Destroy(b); },
       {"A.Update", "B.Update", "C.Update", "B.OnDisable", "B.OnDestroy"}},
      {"B made a root", [](GameObject*, GameObject* b, GameObject*) { b->SetParent(nullptr); },
       {"A.Update", "B.Update", "C.Update"}},
      {"C switched off", [](GameObject*, GameObject*, GameObject* c) { c->SetActive(false); },
       {"A.Update", "C.OnDisable", "B.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = GameObject::Create("Row");
    GameObject* objects[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      objects[i] = GameObject::Create(names[i], root);
      objects[i]->AddComponent<Recorder>(log);
    }
    rt.Step();
    bool done = false;
    auto* a = objects[0]->GetComponent<Recorder>();
    a->On(Recorder::kUpdate, [&done, &c, &objects] {
      // A updates again in the frame that loads the fresh scene, so the flag keeps the change from
      // being applied a second time.
      if (!std::exchange(done, true)) c.change(objects[0], objects[1], objects[2]);
    });
    log.clear();
    rt.Step();
    EXPECT_EQ(log, c.first_frame);
    rt.runtime().scenes().LoadScene("Test");  // a fresh scene for the next case
    rt.Step();
  }
}

// Adding a component wakes and enables it on the spot, inside the running Update, but its Start
// and first Update wait for the next frame. This holds both for a component on the object being
// updated and for one on a new root.
TEST_F(TreeChangesTest, ComponentsAndObjectsAddedDuringUpdatesStartNextFrame) {
  GameObject* o = GameObject::Create("O");
  bool done = false;
  o->AddComponent<Recorder>(log, "first")->On(Recorder::kUpdate, [&] {
    if (std::exchange(done, true)) return;
    o->AddComponent<Recorder>(log, "added");
    GameObject::Create("root")->AddComponent<Recorder>(log, "root");
  });
  rt.Step();
  EXPECT_EQ(log, (Log{"first.Awake", "first.OnEnable", "first.Start", "first.Update", "added.Awake",
                      "added.OnEnable", "root.Awake", "root.OnEnable"}));
  log.clear();
  rt.Step();
  // Start is called just before the component's own first Update, not in a separate round ahead of
  // the updates.
  EXPECT_EQ(log, (Log{"first.Update", "added.Start", "added.Update", "root.Start", "root.Update"}));
}

TEST_F(TreeChangesTest, FreeingOrSwitchingScenesFromInsideTheWalkWaitsForTheEndOfTheFrame) {
  SceneManager& scenes = rt.runtime().scenes();
  scenes.Register("Next", [](Scene& s) { s.CreateRoot("Fresh"); });
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Recorder>(log);
  b->AddComponent<Recorder>(log);
  rt.Step();
  a->GetComponent<Recorder>()->On(Recorder::kUpdate, [&] {
    // The walk still has to visit B, so freeing it here would leave the walk with a dead object.
    // FlushDestroys and ApplyPending are both refused with a warning, which makes the two counted
    // below, but the requests stay queued.
    GameObject::Destroy(b);
    rt.runtime().FlushDestroys();
    scenes.LoadScene("Next");
    scenes.ApplyPending();
  });
  log.clear();
  rt.Step();
  EXPECT_EQ(warnings.size(), 2u);
  // B still gets its Update. After the walk the queued destroy comes first and the scene switch
  // second, so A goes after B.
  EXPECT_EQ(log, (Log{"A.Update", "B.Update", "B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
}

// Only the top object is passed to Destroy, yet Inside is refused as well: the mark counts for the
// whole subtree. Each refusal leaves the parent as it was and logs one warning.
TEST_F(TreeChangesTest, NothingMovesIntoOrOutOfASubtreeMarkedForDestruction) {
  GameObject* dying = GameObject::Create("Dying");
  GameObject* inside = GameObject::Create("Inside", dying);
  GameObject* outside = GameObject::Create("Outside");
  GameObject::Destroy(dying);
  EXPECT_FALSE(inside->SetParent(outside));
  EXPECT_FALSE(outside->SetParent(dying));
  EXPECT_EQ(inside->parent(), dying);
  EXPECT_EQ(outside->parent(), nullptr);
  EXPECT_EQ(warnings.size(), 2u);
  rt.Step();
  EXPECT_EQ(GameObject::Find("Outside"), outside);
  EXPECT_EQ(rt.runtime().scenes().active().roots().size(), 1u);
}

}  // namespace
}  // namespace ludo
