/*
 * Assembles the four seat panels and links each to its tokens, path and finish effect. The dice
 * pictures are made once and shared; each seat then gets its objects, a PlayerProfile that holds
 * them, a SeatLook that reads that profile, and last a Player that ties panel, squares and tokens
 * together. The board must be built first, because squares, bases, tokens and effects are taken
 * from the table as they are. Objects are created back to front, since later siblings draw over
 * earlier ones.
 */
#include <string>

#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/seat_colors.h"
#include "client/match/tokens.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "art/avatar_art.h"
#include "art/badge_art.h"
#include "client/match/user_data.h"
#include "scenes/common/art_paint.h"
#include "scenes/main/dice_faces.h"
#include "scenes/main/seat_look.h"
#include "scenes/main/main_table.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

// Panel centres in board order: top-left, top-right, bottom-right, bottom-left.
constexpr Vec2 kPanelAnchors[B::kSeats] = {{0.25f, 0.165f}, {0.75f, 0.165f}, {0.75f, 0.835f}, {0.25f, 0.835f}};
constexpr Vec2 kPanelSize{330, 170};

// Images ignore presses unless asked. In a panel just the dice face asks, so the tumble picture
// drawn over it does not swallow a tap.
Image* AddImage(GameObject* object, Image::Shape shape, Color color, bool raycast = false) {
  auto* image = object->AddComponent<Image>();
  image->shape = shape;
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

// The pictures every panel shares: the dice's faces, idle dice and tumbling frames.
struct DiceArt {
  std::shared_ptr<const RgbaImage> idle;
  // SeatLook recognises the shown face by pointer, so these must be the very pictures the dice is
  // given, in the order of their values.
  std::vector<std::shared_ptr<const RgbaImage>> faces;
  std::vector<std::vector<std::shared_ptr<const RgbaImage>>> tumble;
};

// The avatar a seat shows: the member's own (picked at registration) on the member's colour, a
// neutral figure on computer seats, and the other looks in turn for the other people at the table.
int AvatarFor(TokenColor color, int index) {
  // A stored avatar outside 1 to 4 counts as 1.
  const int member = UserData::avatar >= 1 && UserData::avatar <= 4 ? UserData::avatar : 1;
  if (color == UserData::tokenColor) return member;
  // Tested after the member's own colour, so against the computer that seat keeps its chosen look;
  // 0 selects the neutral figure.
  if (UserData::isCom) return 0;
  return (member + index) % 4 + 1;
}

constexpr float kAvatarUnits = 84;
constexpr float kRingUnits = 120;
// The ring reaches (120 - 84) / 2 = 18 units past the avatar on each side, which leaves room for
// its thickness of 14.
constexpr float kRingThickness = 14;

void BuildSeat(MainTable& table, GameObject* seats, int index, const DiceArt& art) {
  const auto& default_face = art.idle;
  const TokenColor color = B::SeatColor(index);
  const Color tint = SeatColor(color);
  // Seats 1 and 2 have their panels on the right half of the screen and mirror seats 0 and 3: dice
  // left of centre, avatar right.
  const bool dice_left = index == 1 || index == 2;  // the dice sits on the board's outer side

  GameObject* seat_object = GameObject::Create("Seat" + std::to_string(index), seats);
  seat_object->transform().Place(kPanelAnchors[index], kPanelSize);

  GameObject* panel = GameObject::Create("Panel", seat_object);
  panel->transform().Stretch();
  // Drawn once as a picture: a copied picture costs a fraction of a filled rounded shape per frame.
  auto* background = AddImage(panel, Image::Shape::kRoundedRect, Color::White());
  background->sprite = art::PanelPicture(ArtPixels(kPanelSize.x), ArtPixels(kPanelSize.y), static_cast<float>(ArtPixels(24)),
                                         ToPaint(Color::Lerp(tint, Color::Black(), 0.55f)));

  const float avatar_x = dice_left ? 95 : -95;
  // 36 wider than the ring, so the glow shows 18 units past it on each side; at SeatLook's
  // smallest scale of 0.92 it is still about 143 wide against 120.
  GameObject* pulse = GameObject::Create("TurnPulse", panel);
  pulse->transform().Place({0.5f, 0.42f}, {kRingUnits + 36, kRingUnits + 36}, {avatar_x, 0});
  auto* glow = AddImage(pulse, Image::Shape::kRect, Color::White());
  glow->sprite = art::Glow(ArtPixels(kRingUnits + 36), ToPaint(Color::Lerp(tint, Color::White(), 0.35f)));
  pulse->SetActive(false);

  GameObject* track = GameObject::Create("TurnTrack", panel);
  track->transform().Place({0.5f, 0.42f}, {kRingUnits, kRingUnits}, {avatar_x, 0});
  Image* track_ring = AddImage(track, Image::Shape::kRing, {0, 0, 0, 0.45f});
  track_ring->ringThickness = kRingThickness;
  track->SetActive(false);

  GameObject* avatar = GameObject::Create("Avatar", panel);
  avatar->transform().Place({0.5f, 0.42f}, {kAvatarUnits, kAvatarUnits}, {avatar_x, 0});
  AddImage(avatar, Image::Shape::kCircle, Color::White())->sprite =
      art::AvatarPortrait(ArtPixels(kAvatarUnits), AvatarFor(color, index), ToPaint(tint));

  GameObject* ring = GameObject::Create("TurnRing", panel);
  ring->transform().Place({0.5f, 0.42f}, {kRingUnits, kRingUnits}, {avatar_x, 0});
  Image* turn_ring = AddImage(ring, Image::Shape::kRing, tint);
  turn_ring->ringThickness = kRingThickness;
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
  // Where the dice waits between turns: a faint idle dice, so the place reads as the dice's.
  AddImage(slot, Image::Shape::kRect, {1, 1, 1, 0.22f})->sprite = default_face;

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
  // A child of the dice, so it hides with it, but with its own Image: SeatLook can make the face
  // transparent while this one shows.
  GameObject* tumble = GameObject::Create("Tumble", dice_object);
  tumble->transform().Stretch();
  Image* tumble_image = AddImage(tumble, Image::Shape::kRect, Color::White());
  tumble->SetActive(false);
  dice_object->SetActive(false);

  // The profile goes on the seat object, not on the panel, which is switched off below until the
  // seat plays.
  PlayerProfile* profile = table.pieces.addPanel(*seat_object);
  profile->usernameText = name_text;
  profile->diceButton = dice_button;
  profile->turnImage = turn_ring;
  profile->turnindicator = indicators;
  // Mind the names: `dice_` is the dice object, while `dice` is the whole panel.
  profile->dice_ = dice_object;
  profile->defaultDiceImage = default_face;
  profile->dice = panel;
  auto* look = panel->AddComponent<SeatLook>();
  look->profile = profile;
  look->ringTrack = track;
  look->pulse = pulse;
  look->tumble = tumble_image;
  look->tumbleFrames = art.tumble;
  look->faces = art.faces;
  panel->SetActive(false);  // shown when the seat joins the match

  Player* player = table.pieces.addSeat(*seat_object);
  player->key = "Seat" + std::to_string(index);
  player->color_ = color;
  player->profile = profile;
  player->tokensParent = table.bases[static_cast<std::size_t>(index)];
  player->winParticle = table.finishEffects[static_cast<std::size_t>(index)];
  profile->player = player;
  // The order of wayPoints is the seat's route, so an index is a step. Track squares are shared
  // between seats, while home squares come from the seat's own row: red's step 21 is the same
  // square as green's step 8.
  for (const B::PathSquare& square : B::SeatPath(index)) {
    player->wayPoints.push_back(square.home
                                    ? table.homes[static_cast<std::size_t>(index)][static_cast<std::size_t>(square.index)]
                                    : table.track[static_cast<std::size_t>(square.index)]);
  }
  for (Tokens* token : table.tokens[static_cast<std::size_t>(index)]) {
    token->player = player;
    player->tokens.push_back(token);
    // Pushed together with the token, so TokenPlace[k] is the start of tokens[k]; startPoition
    // must be set before this runs.
    player->TokenPlace.push_back(token->startPoition);
  }
  table.seats[static_cast<std::size_t>(index)] = player;
}

}  // namespace

void BuildSeats(MainTable& table) {
  GameObject* seats = GameObject::Create("Seats", table.root);
  seats->transform().Stretch();
  DiceArt art;
  art.idle = MakeDefaultDiceFace();
  art.tumble = MakeTumbleFrames(6);
  // Keeps the order of the faces: SeatLook takes the index plus 1 as the value.
  for (const DiceSprite& face : MakeDiceFaces()) art.faces.push_back(face.dice);
  for (int index = 0; index < B::kSeats; ++index) BuildSeat(table, seats, index, art);
}

}  // namespace ludo
