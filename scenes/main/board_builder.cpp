#include <string>

#include "client/match/seat_colors.h"
#include "client/match/token_stack.h"
#include "client/match/tokens.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "scenes/main/board_graphic.h"
#include "scenes/main/main_table.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

constexpr float kBoardSize = 690;
constexpr float kCell = kBoardSize / B::kCells;
constexpr float kTokenSize = 34;

const char* ColorName(TokenColor color) {
  switch (color) {
    case TokenColor::RED: return "Red";
    case TokenColor::BLUE: return "Blue";
    case TokenColor::GREEN: return "Green";
    case TokenColor::YELLOW: return "Yellow";
  }
  return "Seat";
}

Waypoint* MakeSquare(const MatchPieces& pieces, GameObject* parent, const std::string& name, Vec2 centre_cells, int place, bool safe) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place({0, 0}, {kCell, kCell}, {centre_cells.x * kCell, centre_cells.y * kCell});
  Waypoint* square = pieces.addSquare(*object);
  square->place = place;
  square->isSafe = safe;
  object->AddComponent<TokenStack>();
  return square;
}

Tokens* MakeToken(const MatchPieces& pieces, GameObject* slot, int seat, int k) {
  const TokenColor color = B::SeatColor(seat);
  GameObject* object = GameObject::Create(std::string(ColorName(color)) + std::to_string(k), slot);
  object->transform().Place({0.5f, 0.5f}, {kTokenSize, kTokenSize});
  auto* body = object->AddComponent<Image>();
  body->shape = Image::Shape::kCircle;
  body->color = SeatColor(color);
  auto* button = object->AddComponent<Button>();

  GameObject* rim = GameObject::Create("Rim", object);
  rim->transform().Stretch();
  auto* rim_image = rim->AddComponent<Image>();
  rim_image->shape = Image::Shape::kRing;
  rim_image->ringThickness = 4;
  rim_image->color = Color::White();
  rim_image->raycastTarget = false;

  GameObject* indicator = GameObject::Create("Indicator", object);
  indicator->transform().Place({0.5f, 0.5f}, {kTokenSize + 14, kTokenSize + 14});
  auto* ring = indicator->AddComponent<Image>();
  ring->shape = Image::Shape::kRing;
  ring->ringThickness = 5;
  ring->color = Color::Rgb(255, 215, 0);
  ring->raycastTarget = false;
  indicator->SetActive(false);

  Tokens* token = pieces.addToken(*object);
  token->tokenValue = k;
  token->tokenButton = button;
  token->tokenIndicator = indicator;
  token->startPoition = &slot->transform();
  token->currentWaypointNum = -1;
  object->SetActive(false);  // shown when its seat joins the match
  return token;
}

}  // namespace

void BuildBoard(MainTable& table) {
  GameObject* board = GameObject::Create("Board", table.root);
  board->transform().Place({0.5f, 0.5f}, {kBoardSize, kBoardSize});
  board->AddComponent<BoardGraphic>();
  table.board = board;

  GameObject* squares = GameObject::Create("Squares", board);
  squares->transform().Stretch();
  for (int i = 0; i < B::kTrackSquares; ++i) {
    table.track[static_cast<std::size_t>(i)] = MakeSquare(table.pieces, squares, "Track" + std::to_string(i),
                                                          B::CellCentre(B::TrackCell(i)), B::TrackPlace(i),
                                                          B::IsSafeTrack(i));
  }
  for (int seat = 0; seat < B::kSeats; ++seat) {
    for (int j = 0; j < B::kHomeSquares; ++j) {
      table.homes[static_cast<std::size_t>(seat)][static_cast<std::size_t>(j)] =
          MakeSquare(table.pieces, squares, "Home" + std::to_string(seat) + "_" + std::to_string(j),
                     B::CellCentre(B::HomeCell(seat, j)), B::HomePlace(seat, j), false);
    }
  }

  GameObject* bases = GameObject::Create("Bases", board);
  bases->transform().Stretch();
  for (int seat = 0; seat < B::kSeats; ++seat) {
    const B::Cell corner = B::BaseCorner(seat);
    GameObject* base = GameObject::Create("Base" + std::to_string(seat), bases);
    base->transform().Place({0, 0}, {6 * kCell, 6 * kCell},
                            {(static_cast<float>(corner.col) + 3) * kCell, (static_cast<float>(corner.row) + 3) * kCell});
    table.bases[static_cast<std::size_t>(seat)] = &base->transform();
    for (int slot = 0; slot < B::kTokensPerSeat; ++slot) {
      const Vec2 centre = B::BaseSlotCentre(seat, slot);
      GameObject* slot_object = GameObject::Create("Slot" + std::to_string(slot), base);
      slot_object->transform().Place(
          {0, 0}, {kCell, kCell},
          {(centre.x - static_cast<float>(corner.col)) * kCell, (centre.y - static_cast<float>(corner.row)) * kCell});
      table.tokens[static_cast<std::size_t>(seat)][static_cast<std::size_t>(slot)] = MakeToken(table.pieces, slot_object, seat, slot);
    }
  }

  GameObject* effects = GameObject::Create("FinishEffects", board);
  effects->transform().Stretch();
  for (int seat = 0; seat < B::kSeats; ++seat) {
    const Vec2 home = B::CellCentre(B::HomeCell(seat, B::kHomeSquares - 1));
    GameObject* object = GameObject::Create("Finish" + std::to_string(seat), effects);
    object->transform().Place({0, 0}, {kCell, kCell}, {home.x * kCell, home.y * kCell});
    auto* effect = object->AddComponent<ParticleEffect>();
    effect->colors = Gradient({{SeatColor(B::SeatColor(seat)), 0}, {Color::Rgb(255, 215, 0), 1}}, {{1, 0}, {1, 1}});
    object->SetActive(false);
    table.finishEffects[static_cast<std::size_t>(seat)] = effect;
  }

  // Moving tokens hang here: the last child of the board, drawn above everything on it.
  GameObject* layer = GameObject::Create("MoveLayer", board);
  layer->transform().Stretch();
  table.moveLayer = &layer->transform();
}

}  // namespace ludo
