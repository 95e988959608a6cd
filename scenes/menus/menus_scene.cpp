/*
 * Builds the whole member portal in one callback that runs when the scene is loaded. It creates a
 * hidden object for each entry of the screen table, then the top bar, side menu, no-record notice
 * and toasts, and last asks MenuManager to show the opening screen. The side panel is shared: the
 * menu button, the profile component and the notice each hold a pointer to it. Creation order
 * matters, because child positions identify screens and the first screen's load may report at
 * once.
 */
#include "scenes/menus/menus_scene.h"

#include <string>

#include "client/portal/common_profile.h"
#include "client/portal/menu_manager.h"
#include "client/shell/message_manager.h"
#include "client/shell/no_record_found.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/portal_layout.h"
#include "scenes/menus/portal_screens.h"
#include "scenes/menus/side_menu.h"

namespace ludo {
namespace {

using PortalLayout::PlaceAt;

// The bar and the screen area stack to 110 + 1170 = 1280 units, so a change here moves the bottom
// edge of every screen.
constexpr float kTopBar = 110;

// The screen object of one table entry: hidden, filling the screen area, with its heading.
GameObject* MakeScreenSlot(GameObject& screens, const PortalScreen& entry) {
  GameObject* screen = GameObject::Create(entry.name, &screens);
  // Hidden before the builder runs, so a controller added by the builder does not start loading
  // while its fields are still being filled in.
  screen->SetActive(false);
  screen->transform().Stretch();
  Text* title = MakeLabel(screen, "Title", entry.caption, {0, 0}, {680, 70}, 40, PortalLayout::kInk);
  PlaceAt(&title->gameObject(), 20, 10, 680, 70);
  title->bold = true;
  if (entry.build) {
    entry.build(*screen);
  } else {
    PortalLayout::Note(*screen, "Note", "This screen is on its way.", 300, 60);
  }
  return screen;
}

// The shared no-record notice: a card over the screen area with its OK button.
void BuildNoRecordNotice(GameObject& root, GameObject* sidePanel) {
  GameObject* notice = GameObject::Create("NoRecord", &root);
  // The notice stays inactive until its component has its panel, button and side panel, and is
  // activated at the end. The inner panel is left hidden, so nothing shows until a load fails.
  notice->SetActive(false);
  notice->transform().Stretch();
  notice->set_sortingOrder(50);  // over the screens and the side menu, under the toasts
  GameObject* panel = MakePanel(notice, "Panel", {0.5f, 0.45f}, {560, 320}, Color::White());
  MakeLabel(panel, "Text", "No Record Found", {0.5f, 0.35f}, {500, 80}, 38, PortalLayout::kInk)->bold = true;
  Button* ok = MakeButton(panel, "OkButton", "OK", {0.5f, 0.75f}, {240, 90});
  panel->SetActive(false);
  auto* component = notice->AddComponent<NoRecordFound>();
  component->panel = panel;
  component->okButton = ok;
  component->sidePanel = sidePanel;
  notice->SetActive(true);
}

}  // namespace

void RegisterMenusScene(SceneManager& scenes) {
  scenes.Register(SceneNames::kMenus, [](Scene&) {
    GameObject* root = MakeScreen(SceneNames::kMenus, Theme::kPanel);

    // The screen area: a background (the one child before the screens), then one child per screen.
    GameObject* screens = GameObject::Create("Screens", root);
    PlaceAt(screens, 0, kTopBar, 720, PortalLayout::kScreenHeight);
    GameObject* background = GameObject::Create("Background", screens);
    background->transform().Stretch();
    background->AddComponent<Image>()->color = Theme::kPanel;
    auto* menu = screens->AddComponent<MenuManager>();
    // Background is child 0, so the screens begin at child 1. Another child created before the
    // loop would need a larger gap.
    menu->gap = 1;
    // Holds a child index, not a table index: Dashboard is table entry 0 but child 1. If no name
    // matches, the first screen in the table opens.
    int first = menu->gap;
    for (const PortalScreen& entry : PortalScreens()) {
      GameObject* slot = MakeScreenSlot(*screens, entry);
      if (std::string(entry.name) == kFirstPortalScreen) first = static_cast<int>(slot->GetSiblingIndex());
    }

    // The top bar, drawn over the screens.
    GameObject* bar = GameObject::Create("TopBar", root);
    PlaceAt(bar, 0, 0, 720, kTopBar);
    bar->AddComponent<Image>()->color = Theme::kBackground;
    Button* side = MakeButton(bar, "MenuButton", "Menu", {0, 0}, {150, 80}, Color::Rgb(52, 68, 124));
    PlaceAt(&side->gameObject(), 15, 15, 150, 80);
    Text* heading = MakeLabel(bar, "Title", "My Account", {0, 0}, {360, 80}, 38);
    PlaceAt(&heading->gameObject(), 180, 15, 360, 80);
    heading->bold = true;
    Button* lobby = MakeButton(bar, "LobbyButton", "Lobby", {0, 0}, {150, 80}, Color::Rgb(30, 110, 220));
    PlaceAt(&lobby->gameObject(), 555, 15, 150, 80);

    GameObject* sidePanel = BuildSideMenu(*root, *menu, kTopBar);
    // Reads the panel's own state at each click, so the button stays right when a menu entry or
    // the notice has changed it in between.
    side->onClick.Add([sidePanel] { sidePanel->SetActive(!sidePanel->activeSelf()); });

    auto* profile = root->AddComponent<CommonProfile>();
    profile->sidePanel = sidePanel;
    lobby->onClick.Add([profile] { profile->LoadLobby(); });

    // The notice and toasts must exist before the first screen is shown, since its load can fail
    // and need them.
    BuildNoRecordNotice(*root, sidePanel);
    MessageManager::CreateIn(*root);

    // Showing the first screen is what loads it.
    menu->OnActivateMenu(first);
  });
}

}  // namespace ludo
