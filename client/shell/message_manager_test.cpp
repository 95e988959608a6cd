/*
 * Exercises toasts and the "no record" notice on a test runtime. The toast tests build a manager
 * with CreateIn, call the static Show and advance the clock to check position, visibility and
 * drawing order at chosen moments. The notice test wires its objects by hand and presses the
 * button.
 */
#include "client/shell/message_manager.h"

#include <gtest/gtest.h>

#include "client/shell/no_record_found.h"
#include "engine/draw_order.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

// Member order matters: the runtime must exist before objects are created, and the root before the
// manager is built under it.
struct ToastTest : ::testing::Test {
  testing::TestRuntime rt{0.1};
  GameObject* root = GameObject::Create("Screen");
  MessageManager* manager = MessageManager::CreateIn(*root);
};

TEST_F(ToastTest, SlidesInQuicklyAndHidesAtThree) {
  MessageManager::Show("hello");
  ASSERT_EQ(manager->parent->childCount(), 1u);
  GameObject* first = manager->parent->GetChild(0);
  EXPECT_EQ(first->GetChild(0)->GetComponent<Text>()->text, "hello");
  EXPECT_EQ(first->transform().localPosition, (Vec3{0, 0, 0}));
  // The slide takes 0.25 s, so 0.3 s is enough for it to finish.
  rt.Advance(0.3);
  EXPECT_EQ(first->transform().localPosition, (Vec3{0, 110, 0})) << "in place within a third of a second";
  rt.Advance(0.7);
  MessageManager::Show("second");
  GameObject* second = manager->parent->GetChild(1);
  EXPECT_GT(second->GetSiblingIndex(), first->GetSiblingIndex()) << "the newest is drawn on top";
  // Now at 1.6 s, with the second toast's slide over as well; the first must not have moved.
  rt.Advance(0.6);
  EXPECT_EQ(first->transform().localPosition, (Vec3{0, 110, 0}));
  rt.Advance(1.3);  // 2.9 s
  EXPECT_TRUE(first->activeSelf());
  rt.Advance(0.2);  // 3.1 s
  EXPECT_FALSE(first->activeSelf()) << "hidden, not removed";
  EXPECT_TRUE(second->activeSelf());
  // The second toast was shown at 1.0 s and is due to hide at 4.0 s; this brings the clock to 4.1
  // s.
  rt.Advance(1.0);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(manager->parent->childCount(), 2u);
}

TEST_F(ToastTest, ToastsAreDrawnOverPanelsOpenedAfterTheScreenWasBuilt) {
  // Created after the toast container, so the toast's place on top has to come from the manager's
  // sorting order of 100.
  GameObject* panel = GameObject::Create("Panel");  // a panel opened later, as a root of its own
  MessageManager::Show("over the panel");
  std::vector<GameObject*> order;
  VisitInDrawOrder(rt.runtime(), [&order](GameObject& o) { order.push_back(&o); });
  auto at = [&order](GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  EXPECT_GT(at(manager->parent->GetChild(0)), at(panel));
}

TEST_F(ToastTest, RisesOnScreenAndPendingHideEndsWithTheScene) {
  MessageManager::Show("up");
  GameObject* toast = manager->parent->GetChild(0);
  float start_y = toast->transform().position().y;
  rt.Advance(2.0);
  // Screen y falls towards the top. The container's y scale of -1 turns the local rise of 110 into
  // a move up, and the limit of 100 leaves some slack.
  EXPECT_LT(toast->transform().position().y, start_y - 100) << "the toast moves up the screen";
  // The template is mirrored as well, and the two scales of -1 cancel out.
  EXPECT_GT(toast->transform().WorldRect().height, 0) << "and draws upright";

  rt.runtime().scenes().Register("Next", [](Scene&) {});
  rt.runtime().scenes().LoadScene("Next");
  rt.Step();
  EXPECT_EQ(MessageManager::instance_, nullptr);
  MessageManager::Show("nobody");  // no manager: nothing happens
  // The hide was due 3.0 s after Show, and 2.0 s had passed before the scene change, so this runs
  // past that moment with the toast's scene gone.
  rt.Advance(2.0);
}

TEST(NoRecordFound, ShowOnceAndEachOkFlipsTheSidePanel) {
  testing::TestRuntime rt;
  GameObject* root = GameObject::Create("Menus");
  GameObject* side = GameObject::Create("SidePanel", root);
  GameObject* notice = GameObject::Create("NoRecord", root);
  // Inactive until the fields are set, because OnEnable subscribes to okButton and would find
  // none.
  notice->SetActive(false);
  GameObject* panel = GameObject::Create("Panel", notice);
  panel->SetActive(false);
  auto* ok = GameObject::Create("Ok", panel)->AddComponent<Button>();
  auto* nrf = notice->AddComponent<NoRecordFound>();
  nrf->panel = panel;
  nrf->okButton = ok;
  nrf->sidePanel = side;
  notice->SetActive(true);

  NoRecordFound::Show();
  // The panel is already up, so this call changes nothing.
  NoRecordFound::Show();
  EXPECT_TRUE(panel->activeSelf());
  ok->Click();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(side->activeSelf());
  NoRecordFound::Show();
  ok->Click();
  EXPECT_TRUE(side->activeSelf()) << "two presses leave the side panel as it was";

  // Deactivation runs OnDisable, which takes the notice out of registration.
  notice->SetActive(false);
  EXPECT_EQ(NoRecordFound::instance_, nullptr);
}

}  // namespace
}  // namespace ludo
