/*
 * Builds the end-of-match popup and wires the two components that fill it. OnWinner and ResultLook
 * both sit on the Result object and share one hidden row template; the first gets the upper list,
 * the second fills the list for seats that did not finish. Result stays inactive until OnWinner's
 * fields are set, and the popup starts hidden under the root, beside Result rather than inside it.
 */
#include <string>

#include "client/match/on_winner.h"
#include "client/match/winner_item_list.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/main/main_table.h"
#include "scenes/main/result_look.h"
#include "scenes/main/vertical_stack.h"
#include "art/badge_art.h"
#include "scenes/common/art_paint.h"

namespace ludo {
namespace {

Text* RowLabel(GameObject* row, const std::string& name, float x, float width, TextAlign align) {
  GameObject* object = GameObject::Create(name, row);
  object->transform().Place({0.5f, 0.5f}, {width, 50}, {x, 0});
  auto* text = object->AddComponent<Text>();
  text->fontSize = 30;
  text->alignment = align;
  return text;
}

// The row template: the first child of the list, hidden; rows are its copies.
GameObject* MakeRowTemplate(GameObject* list) {
  GameObject* row = GameObject::Create("RowTemplate", list);
  row->transform().Place({0.5f, 0}, {480, 60});
  auto* background = row->AddComponent<Image>();
  background->shape = Image::Shape::kRoundedRect;
  background->cornerRadius = 14;
  background->color = Color::Rgb(235, 230, 220);
  background->raycastTarget = false;

  // The medal shares its x of -140 with the Place label created below, so the place number stands
  // on it. ResultLook finds this object by the name Badge and gives it its picture.
  GameObject* badge = GameObject::Create("Badge", row);
  badge->transform().Place({0.5f, 0.5f}, {56, 56}, {-140, 0});
  badge->AddComponent<Image>()->raycastTarget = false;

  GameObject* swatch = GameObject::Create("Color", row);
  swatch->transform().Place({0.5f, 0.5f}, {40, 40}, {-200, 0});
  auto* swatch_image = swatch->AddComponent<Image>();
  swatch_image->raycastTarget = false;

  auto* item = row->AddComponent<WinnerItemList>();
  item->winPlaceText = RowLabel(row, "Place", -140, 60, TextAlign::kCenter);
  item->winPlaceText->bold = true;
  item->winPlaceText->color = Color::White();
  item->usernameText = RowLabel(row, "Name", 40, 280, TextAlign::kLeft);
  item->winnerText = RowLabel(row, "Winner", 200, 60, TextAlign::kCenter);
  item->tokenColorImage = swatch_image;
  // The template itself must not show as a row; ResultLook switches its own copies on once they
  // are filled.
  row->SetActive(false);
  return row;
}

}  // namespace

void BuildResult(MainTable& table) {
  GameObject* result = GameObject::Create("Result", table.root);
  auto* screen = result->AddComponent<OnWinner>();
  result->SetActive(false);  // wired first, then enabled

  GameObject* popup = GameObject::Create("ResultPopup", table.root);
  popup->transform().Stretch();
  auto* dim = popup->AddComponent<Image>();
  dim->color = {0, 0, 0, 0.6f};  // catches presses: the board beneath is closed

  std::vector<ParticleEffect*> effects;
  for (int k = 0; k < 2; ++k) {
    GameObject* object = GameObject::Create("Confetti" + std::to_string(k), popup);
    object->transform().Place({k == 0 ? 0.1f : 0.9f, 0.12f}, {40, 40});
    auto* effect = object->AddComponent<ParticleEffect>();
    effect->burstCount = 90;
    effect->colors = Gradient({{Color::Rgb(255, 215, 0), 0}, {Color::Rgb(220, 40, 40), 0.5f}, {Color::Rgb(30, 110, 220), 1}},
                              {{1, 0}, {1, 1}});
    effects.push_back(effect);
  }
  // The confetti bursts behind the panel, so it never hides the title or the list.
  // Title and lists hang from the panel's top edge, the button from its bottom edge, so the panel can
  // shrink to the rows it lists (ResultLook) and leave nothing empty between them.
  GameObject* panel = MakePanel(popup, "Panel", {0.5f, 0.5f}, {600, 560});
  Text* title = MakeLabel(panel, "Title", "Game Over", {0.5f, 0}, {560, 70}, 48, Color::Rgb(40, 40, 60));
  title->bold = true;
  title->transform().localPosition = {0, 56, 0};

  GameObject* list = GameObject::Create("List", panel);
  // Centred 269 below the panel's top and 300 tall, so it spans 119 to 419; the title above ends
  // at 56 + 35 = 91.
  list->transform().Place({0.5f, 0}, {520, 300}, {0, 269});
  list->AddComponent<VerticalStack>();
  // Must be the list's first child: ResultLook skips index 0 when it reads the rows.
  GameObject* row = MakeRowTemplate(list);
  GameObject* rest = GameObject::Create("Unfinished", panel);
  // Same rectangle as List; ResultLook moves this stack's top down so its rows follow the listed
  // ones.
  rest->transform().Place({0.5f, 0}, {520, 300}, {0, 269});
  rest->AddComponent<VerticalStack>();

  Button* menu = MakeButton(panel, "MenuButton", "Menu", {0.5f, 1}, {300, 90});
  // Measured from the bottom edge, so the button spans 22 to 112 above it; in the full 560 panel
  // it starts at 448, clear of the lists' end at 419.
  menu->transform().localPosition = {0, -67, 0};

  auto* look = result->AddComponent<ResultLook>();
  look->popup = popup;
  look->list = &list->transform();
  look->rowTemplate = row;
  look->rest = rest;
  look->panel = &panel->transform();
  // Places count from 1 and the array from 0: the medal for place 4 lies at index 3.
  for (int place = 1; place <= 4; ++place) {
    look->badges[static_cast<std::size_t>(place - 1)] = art::RankBadge(ArtPixels(56), place);
  }
  popup->SetActive(false);

  screen->rowTemplate = row;
  screen->parent = &list->transform();
  screen->winPopup = popup;
  screen->menuButton = menu;
  screen->system = effects;
  result->SetActive(true);
}

}  // namespace ludo
