#include <string>

#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/seat_colors.h"
#include "client/match/tokens.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/main/dice_faces.h"
#include "scenes/main/main_table.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

// Panel centres in board order: top-left, top-right, bottom-right, bottom-left.
constexpr Vec2 kPanelAnchors[B::kSeats] = {{0.25f, 0.165f}, {0.75f, 0.165f}, {0.75f, 0.835f}, {0.25f, 0.835f}};
constexpr Vec2 kPanelSize{330, 170};

Image* AddImage(GameObject* object, Image::Shape shape, Color color, bool raycast = false) {
  auto* image = object->AddComponent<Image>();
  image->shape = shape;
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

void BuildSeat(MainTable& table, GameObject* seats, int index, const std::shared_ptr<const RgbaImage>& default_face) {
  const TokenColor color = B::SeatColor(index);
  const Color tint = SeatColor(color);
  const bool dice_left = index == 1 || index == 2;  // the dice sits on the board's outer side

  GameObject* seat_object = GameObject::Create("Seat" + std::to_string(index), seats);
  seat_object->transform().Place(kPanelAnchors[index], kPanelSize);

  GameObject* panel = GameObject::Create("Panel", seat_object);
  panel->transform().Stretch();
  auto* background = AddImage(panel, Image::Shape::kRoundedRect, Color::Lerp(tint, Color::Black(), 0.55f));
  background->cornerRadius = 24;

  const float avatar_x = dice_left ? 95 : -95;
  GameObject* avatar = GameObject::Create("Avatar", panel);
  avatar->transform().Place({0.5f, 0.42f}, {84, 84}, {avatar_x, 0});
  AddImage(avatar, Image::Shape::kCircle, tint);

  GameObject* ring = GameObject::Create("TurnRing", panel);
  ring->transform().Place({0.5f, 0.42f}, {110, 110}, {avatar_x, 0});
  Image* turn_ring = AddImage(ring, Image::Shape::kRing, tint);
  turn_ring->ringThickness = 9;
  turn_ring->fillAmount = 0;
  ring->SetActive(false);

  GameObject* name = GameObject::Create("Name", panel);
  name->transform().Place({0.5f, 0.86f}, {310, 40});
  auto* name_text = name->AddComponent<Text>();
  name_text->color = Color::White();
  name_text->fontSize = 26;
  name_text->bold = true;

  const float dice_x = dice_left ? -70 : 70;
  GameObject* slot = GameObject::Create("DiceSlot", panel);
  slot->transform().Place({0.5f, 0.42f}, {96, 96}, {dice_x, 0});
  AddImage(slot, Image::Shape::kRoundedRect, Color::Lerp(tint, Color::Black(), 0.35f))->cornerRadius = 18;

  std::vector<GameObject*> indicators;
  for (int k = 0; k < 2; ++k) {
    GameObject* indicator = GameObject::Create("Indicator" + std::to_string(k), panel);
    const float side = k == 0 ? -1.0f : 1.0f;
    indicator->transform().Place({0.5f, 0.42f}, {16, 16}, {dice_x + side * 62, 0});
    AddImage(indicator, Image::Shape::kCircle, Color::Rgb(255, 215, 0));
    indicator->SetActive(false);
    indicators.push_back(indicator);
  }

  GameObject* dice_object = GameObject::Create("Dice", panel);
  dice_object->transform().Place({0.5f, 0.42f}, {84, 84}, {dice_x, 0});
  Image* face = AddImage(dice_object, Image::Shape::kRoundedRect, Color::White(), true);
  face->sprite = default_face;
  auto* dice_button = dice_object->AddComponent<Button>();
  dice_button->interactable = false;
  dice_object->SetActive(false);

  PlayerProfile* profile = table.pieces.addPanel(*seat_object);
  profile->usernameText = name_text;
  profile->diceButton = dice_button;
  profile->turnImage = turn_ring;
  profile->turnindicator = indicators;
  profile->dice_ = dice_object;
  profile->defaultDiceImage = default_face;
  profile->dice = panel;
  panel->SetActive(false);  // shown when the seat joins the match

  Player* player = table.pieces.addSeat(*seat_object);
  player->key = "Seat" + std::to_string(index);
  player->color_ = color;
  player->profile = profile;
  player->tokensParent = table.bases[static_cast<std::size_t>(index)];
  player->winParticle = table.finishEffects[static_cast<std::size_t>(index)];
  profile->player = player;
  for (const B::PathSquare& square : B::SeatPath(index)) {
    player->wayPoints.push_back(square.home
                                    ? table.homes[static_cast<std::size_t>(index)][static_cast<std::size_t>(square.index)]
                                    : table.track[static_cast<std::size_t>(square.index)]);
  }
  for (Tokens* token : table.tokens[static_cast<std::size_t>(index)]) {
    token->player = player;
    player->tokens.push_back(token);
    player->TokenPlace.push_back(token->startPoition);
  }
  table.seats[static_cast<std::size_t>(index)] = player;
}

}  // namespace

void BuildSeats(MainTable& table) {
  GameObject* seats = GameObject::Create("Seats", table.root);
  seats->transform().Stretch();
  const auto default_face = MakeDefaultDiceFace();
  for (int index = 0; index < B::kSeats; ++index) BuildSeat(table, seats, index, default_face);
}

}  // namespace ludo
