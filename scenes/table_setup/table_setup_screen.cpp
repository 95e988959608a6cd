/*
 * Builds the table-setup panel in code and hands its buttons to the components that act on them.
 * TokenSelection and TotalPlayerItemList each get a value, a button and an indicator, while
 * PlayerLocalPreference and OnlineTableSetup share the save button. The whole tree is assembled
 * under an inactive root and activated once at the end, with UserData::isLocal carried across that
 * activation.
 */
#include "scenes/table_setup/table_setup_screen.h"

#include <string>

#include "client/match/common_data.h"
#include "client/match/player_local_preference.h"
#include "client/match/seat_colors.h"
#include "client/match/token_selection.h"
#include "client/match/total_player_item_list.h"
#include "client/match/user_data.h"
#include "client/online/online_table_setup.h"
#include "client/shell/lobby.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"

namespace ludo {
namespace {

// Returns a hidden marker centred on its parent. It takes no raycasts, so a click on a marked
// choice still reaches the button beneath.
GameObject* MakeIndicator(GameObject* parent, Vec2 size) {
  GameObject* indicator = GameObject::Create("Indicator", parent);
  indicator->transform().Place({0.5f, 0.5f}, size);
  auto* ring = indicator->AddComponent<Image>();
  ring->shape = Image::Shape::kRing;
  ring->ringThickness = 6;
  ring->color = Theme::kAccent;
  ring->raycastTarget = false;
  indicator->SetActive(false);
  return indicator;
}

void MakeColorButton(GameObject* row, TokenColor color, const char* name, float x) {
  GameObject* object = GameObject::Create(std::string(name) + "Button", row);
  object->transform().Place({x, 0.5f}, {100, 100});
  auto* image = object->AddComponent<Image>();
  image->shape = Image::Shape::kCircle;
  image->color = SeatColor(color);
  auto* button = object->AddComponent<Button>();
  // The component needs its colour, button and indicator, all set here while the screen's root is
  // still inactive.
  auto* selection = object->AddComponent<TokenSelection>();
  selection->color_ = color;
  selection->tokenButton = button;
  selection->indicator = MakeIndicator(object, {124, 124});
}

void MakeSizeButton(GameObject* row, TotalPlayer size, const char* name, const char* caption, float x) {
  Button* button = MakeButton(row, std::string(name) + "Button", caption, {x, 0.5f}, {220, 90},
                              Color::Rgb(30, 110, 220));
  auto* item = button->gameObject().AddComponent<TotalPlayerItemList>();
  item->player_ = size;
  item->button = button;
  // The chosen size turns gold with dark text over the button, so the choice reads at a glance.
  item->indicator = MakeIndicator(&button->gameObject(), {232, 100});
  // The shared ring is reshaped into a filled plate of 232 by 100, which hides the button of 220
  // by 90 under it.
  auto* chosen = item->indicator->GetComponent<Image>();
  chosen->shape = Image::Shape::kRoundedRect;
  chosen->cornerRadius = 20;
  chosen->color = Theme::kAccent;
  // The plate covers the button's own caption, so the same text is drawn again on top of it.
  MakeLabel(item->indicator, "Text", caption, {0.5f, 0.5f}, {220, 90}, 30, Color::Rgb(40, 30, 10))->bold = true;
}

}  // namespace

GameObject* OpenTableSetup() {
  // Read before anything is activated, because the activation further down clears the flag.
  const bool lobbyChoice = UserData::isLocal;
  GameObject* root = GameObject::Create("TableSetup");
  // Stays inactive during assembly so that the components do not start before their buttons and
  // references are set.
  root->SetActive(false);
  root->transform().Stretch();
  root->AddComponent<Image>()->color = {0, 0, 0, 0.6f};  // covers the lobby's buttons
  root->AddComponent<CommonData>()->tokenColorData = CommonData::DefaultTable();

  GameObject* panel = MakePanel(root, "Panel", {0.5f, 0.5f}, {640, 760});
  MakeLabel(panel, "Title", "Table Setup", {0.5f, 0.09f}, {560, 70}, 46, Color::Rgb(40, 40, 60))->bold = true;
  MakeLabel(panel, "ColorLabel", "Your colour", {0.5f, 0.2f}, {560, 50}, 30, Theme::kMuted);
  GameObject* colors = GameObject::Create("Colors", panel);
  colors->transform().Place({0.5f, 0.33f}, {600, 130});
  MakeColorButton(colors, TokenColor::RED, "Red", 0.14f);
  MakeColorButton(colors, TokenColor::BLUE, "Blue", 0.38f);
  MakeColorButton(colors, TokenColor::GREEN, "Green", 0.62f);
  MakeColorButton(colors, TokenColor::YELLOW, "Yellow", 0.86f);

  MakeLabel(panel, "SizeLabel", "Players", {0.5f, 0.47f}, {560, 50}, 30, Theme::kMuted);
  GameObject* sizes = GameObject::Create("Sizes", panel);
  sizes->transform().Place({0.5f, 0.59f}, {600, 120});
  MakeSizeButton(sizes, TotalPlayer::TWO, "Two", "2 Players", 0.27f);
  MakeSizeButton(sizes, TotalPlayer::FOUR, "Four", "4 Players", 0.73f);

  Button* save = MakeButton(panel, "SaveButton", "Play", {0.5f, 0.76f}, {360, 100});
  Button* close = MakeButton(panel, "CloseButton", "Back", {0.5f, 0.9f}, {240, 70}, Color::Rgb(150, 50, 50));
  // Destroying the root removes the whole screen, this button included; the lobby beneath was
  // merely covered.
  close->onClick.Add([root] { GameObject::Destroy(root); });

  auto* preference = root->AddComponent<PlayerLocalPreference>();
  preference->savebutton = save;
  // Uses the same preference object as the offline path, so savebutton must be set on it before
  // the root is activated.
  root->AddComponent<OnlineTableSetup>()->preference = preference;  // the online path of save
  root->SetActive(true);   // the screen's activation clears UserData.isLocal
  UserData::isLocal = lobbyChoice;  // the lobby's choice stands, as if made on the open screen
  return root;
}

void RegisterTableSetupScene(SceneManager&) {
  // Fills the lobby's hook; the returned root is dropped because the lobby has no use for it.
  Lobby::OpenTableSetup() = [] { OpenTableSetup(); };
}

}  // namespace ludo
