/*
 * Builds the portal's side menu as a hidden panel with a collapsible group for each name in
 * PortalGroups(), filled with a button for each of PortalScreens() that belongs to it.
 * ActivateScroll is given a group's header and entry holder, while SideMenuLayout restacks the
 * groups on each update. The layout relies on the entry holder's active flag and on the height set
 * at build time. A click on an entry passes its screen's position to MenuManager.
 */
#include "scenes/menus/side_menu.h"

#include <string>

#include "client/portal/activate_scroll.h"
#include "client/portal/menu_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/portal_layout.h"
#include "scenes/menus/portal_screens.h"

namespace ludo {
namespace {

constexpr float kWidth = 470;
constexpr float kHeaderHeight = 76;
constexpr float kItemHeight = 64;
constexpr float kGap = 6;

// Stacks the groups under each other, each as tall as its header and, when open, its entries.
class SideMenuLayout : public Component {
 protected:
  // Positions are added up afresh from the top, so opening one group pushes down those after it.
  // With three entries open in the first group, the second lands at 20 + 76 + 3 * 64 + 6 = 294;
  // with the first closed, at 102.
  void Update() override {
    float y = 20;
    GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
      GameObject* group = self.GetChild(i);
      GameObject* items = group->FindChild("Items");
      if (!items) continue;
      group->transform().localPosition.y = y;
      y += kHeaderHeight + (items->activeSelf() ? items->transform().sizeDelta.y : 0) + kGap;
    }
  }
};

Button* MenuButton(GameObject* parent, const std::string& name, const std::string& caption, float x, float y,
                   float w, float h, Color color) {
  Button* button = MakeButton(parent, name, caption, {0, 0}, {w, h}, color);
  PortalLayout::PlaceAt(&button->gameObject(), x, y, w, h);
  auto* image = button->gameObject().GetComponent<Image>();
  image->cornerRadius = 12;
  auto* text = button->gameObject().FindChild("Text")->GetComponent<Text>();
  text->alignment = TextAlign::kLeft;
  text->fontSize = 28;
  text->gameObject().transform().Stretch(6);
  text->gameObject().transform().localPosition.x += 12;  // a little in from the button's edge
  return button;
}

}  // namespace

GameObject* BuildSideMenu(GameObject& root, MenuManager& menu, float top) {
  GameObject* panel = GameObject::Create("SidePanel", &root);
  PortalLayout::PlaceAt(panel, 0, top, kWidth, 1280 - top);
  auto* back = panel->AddComponent<Image>();
  back->color = Color::Rgb(34, 44, 84);
  panel->AddComponent<SideMenuLayout>();

  const auto screens = PortalScreens();
  bool first = true;
  for (const char* group : PortalGroups()) {
    GameObject* holder = GameObject::Create(group, panel);
    PortalLayout::PlaceAt(holder, 0, 0, kWidth, kHeaderHeight);
    Button* header = MenuButton(holder, "Header", group, 12, 0, kWidth - 24, kHeaderHeight - 8,
                                Color::Rgb(52, 68, 124));
    header->gameObject().FindChild("Text")->GetComponent<Text>()->bold = true;
    GameObject* items = GameObject::Create("Items", holder);
    float y = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (std::string(screens[i].group) != group) continue;
      // Counted over the whole screen list, not within the group, so reordering PortalScreens()
      // changes the number a button sends: screens[4] gives 5 in whichever group it sits.
      const int position = static_cast<int>(i) + 1;  // after the screen area's background
      // The click handler holds `menu` by reference, so the manager must outlive these buttons.
      MenuButton(items, screens[i].name, screens[i].caption, 40, y, kWidth - 64, kItemHeight - 6,
                 Color::Rgb(44, 56, 100))
          ->onClick.Add([&menu, position] { menu.OnActivateMenu(position); });
      y += kItemHeight;
    }
    // Placed only after the loop, when y has grown to the height of all entries; SideMenuLayout
    // reads it back as sizeDelta.y.
    PortalLayout::PlaceAt(items, 0, kHeaderHeight, kWidth, y);
    items->SetActive(first);  // the first group starts open
    first = false;
    holder->SetActive(false);  // so the group binds its header with its fields set
    auto* scroll = holder->AddComponent<ActivateScroll>();
    scroll->layoutPanelButton = header;
    scroll->panel = items;
    holder->SetActive(true);
  }
  panel->SetActive(false);
  return panel;
}

}  // namespace ludo
