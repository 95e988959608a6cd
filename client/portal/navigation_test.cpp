// The portal's navigation on a bare tree: which screens MenuManager shows, the side menu it closes,
// and the groups ActivateScroll opens.
#include <gtest/gtest.h>

#include "client/portal/activate_scroll.h"
#include "client/portal/common_profile.h"
#include "client/portal/menu_manager.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"

namespace ludo {
namespace {

// Counts how often its object became active: a screen's load starts there.
class ShowCounter : public Component {
 public:
  int shown = 0;

 protected:
  void OnEnable() override { ++shown; }
};

struct NavigationTest : ::testing::Test {
  testing::TestRuntime rt;
  GameObject* manager = GameObject::Create("Screens");
  GameObject* side = GameObject::Create("SidePanel");
  MenuManager* menu = nullptr;
  std::vector<ShowCounter*> children;

  NavigationTest() {
    GameObject::Create("Profile")->AddComponent<CommonProfile>()->sidePanel = side;
    for (int i = 0; i < 5; ++i) {
      GameObject* child = GameObject::Create("Child" + std::to_string(i), manager);
      children.push_back(child->AddComponent<ShowCounter>());
    }
    menu = manager->AddComponent<MenuManager>();
    menu->gap = 2;
  }
  std::vector<bool> Visible() const {
    std::vector<bool> out;
    for (auto* c : children) out.push_back(c->gameObject().activeSelf());
    return out;
  }
};

TEST_F(NavigationTest, ShowsOneScreenLeavesTheLeadingChildrenAndClosesTheSideMenu) {
  children[0]->gameObject().SetActive(false);  // a leading child hidden by the design stays hidden
  menu->OnActivateMenu(3);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_FALSE(side->activeSelf());

  // Choosing the visible screen again does not show it anew (no reload); away and back does.
  side->SetActive(true);
  menu->OnActivateMenu(3);
  EXPECT_EQ(children[3]->shown, 1);
  EXPECT_FALSE(side->activeSelf());
  menu->OnActivateMenu(4);
  menu->OnActivateMenu(3);
  EXPECT_EQ(children[3]->shown, 2);
  EXPECT_EQ(children[4]->shown, 2) << "shown at the start and once when chosen";

  // A position outside the screens hides every screen; the leading ones stay as they were.
  for (int x : {-1, 1, 5, 99}) {
    menu->OnActivateMenu(x);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false, false})) << x;
  }
  EXPECT_EQ(MenuManager::instance_, menu);
}

TEST_F(NavigationTest, AGroupHeaderFlipsItsPanelAndHidesTheParentObject) {
  GameObject* group = GameObject::Create("Group");
  group->SetActive(false);
  GameObject* header = GameObject::Create("Header", group);
  auto* button = header->AddComponent<Button>();
  GameObject* panel = GameObject::Create("Items", group);
  GameObject* parentObject = GameObject::Create("Other");
  auto* scroll = group->AddComponent<ActivateScroll>();
  scroll->layoutPanelButton = button;
  scroll->panel = panel;
  scroll->parentObject = parentObject;
  group->SetActive(true);

  button->Click();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(parentObject->activeSelf());
  button->Click();
  EXPECT_TRUE(panel->activeSelf()) << "two presses return the panel to where it was";
  EXPECT_FALSE(parentObject->activeSelf());

  // Hidden and shown again, the header is bound once: one press, one flip.
  group->SetActive(false);
  group->SetActive(true);
  button->Click();
  EXPECT_FALSE(panel->activeSelf());
  group->SetActive(false);
  EXPECT_FALSE(button->Click()) << "inactive";
}

}  // namespace
}  // namespace ludo
