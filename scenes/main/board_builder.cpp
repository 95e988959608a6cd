/*
 * Builds the playing board as a tree of objects and records the parts that the match code needs in
 * MainTable. BuildBoard goes through the layers from the bottom up: the painted board, the
 * squares, the bases with their tokens, the finish effects, the capture burst and the layer for
 * moving tokens. That order decides what covers what, so a new layer has to be inserted at the
 * right depth. Positions come from BoardLayout in cells and are scaled to units here, while
 * MatchPieces supplies the component put on each square and token.
 */
#include <string>

#include "client/match/seat_colors.h"
#include "client/match/token_stack.h"
#include "client/match/tokens.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_effect.h"
#include "art/burst_art.h"
#include "art/pawn.h"
#include "scenes/common/art_paint.h"
#include "scenes/main/board_graphic.h"
#include "scenes/main/capture_flash.h"
#include "scenes/main/token_look.h"
#include "scenes/main/main_table.h"

namespace ludo {
namespace {

namespace B = BoardLayout;

constexpr float kBoardSize = 690;
// The centre of the painted board lies at 7.5 cells, so a side has 15 cells and each is 690 / 15 =
// 46 units.
constexpr float kCell = kBoardSize / B::kCells;
// The pawn picture's side: the same on every square and in the base; the pawn fills about
// 60 % of its width and 85 % of its height, so a lone token stands inside its square.
constexpr float kTokenSize = 46;

// Used for object names such as "Red0". The return after the switch covers a value outside the
// four colours.
const char* ColorName(TokenColor color) {
  switch (color) {
    case TokenColor::RED: return "Red";
    case TokenColor::BLUE: return "Blue";
    case TokenColor::GREEN: return "Green";
    case TokenColor::YELLOW: return "Yellow";
  }
  return "Seat";
}

// Anchors the square at its parent's origin and offsets it by its centre in units: a centre of
// {7.5, 7.5} cells becomes {345, 345}. This holds only while the parent fills the board exactly.
// `addSquare` must return a component, because it is written to at once.
Waypoint* MakeSquare(const MatchPieces& pieces, GameObject* parent, const std::string& name, Vec2 centre_cells, int place, bool safe) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place({0, 0}, {kCell, kCell}, {centre_cells.x * kCell, centre_cells.y * kCell});
  Waypoint* square = pieces.addSquare(*object);
  square->place = place;
  square->isSafe = safe;
  object->AddComponent<TokenStack>();
  return square;
}

// Builds one token inside its base slot, complete with hit area, halo and pawn, before `addToken`
// puts the match component on it. The pawn picture is shared by the seat's tokens, and `k` counts
// from 0 within the seat.
Tokens* MakeToken(const MatchPieces& pieces, GameObject* slot, int seat, int k,
                  const std::shared_ptr<const RgbaImage>& pawn) {
  const TokenColor color = B::SeatColor(seat);
  GameObject* object = GameObject::Create(std::string(ColorName(color)) + std::to_string(k), slot);
  object->transform().Place({0.5f, 0.5f}, {kTokenSize, kTokenSize});
  // The token's own image is its hit area (a clear circle); the pawn is drawn by its child "Body",
  // which the look scales down when the token shares its square.
  auto* hit = object->AddComponent<Image>();
  hit->shape = Image::Shape::kCircle;
  // Clear but still a press target, unlike the halo and the pawn, so the token's clickable area
  // stays the same when the look scales the body down.
  hit->color = Color::Clear();
  auto* button = object->AddComponent<Button>();

  // Drawn under the pawn: a gold halo while the token may be moved.
  GameObject* indicator = GameObject::Create("Indicator", object);
  indicator->transform().Place({0.5f, 0.5f}, {kTokenSize, kTokenSize});
  auto* ring = indicator->AddComponent<Image>();
  ring->shape = Image::Shape::kRing;
  ring->ringThickness = 6;
  ring->color = Color::Rgb(255, 215, 0);
  ring->raycastTarget = false;
  indicator->SetActive(false);

  GameObject* body = GameObject::Create("Body", object);
  body->transform().Stretch();
  auto* body_image = body->AddComponent<Image>();
  body_image->sprite = pawn;
  body_image->raycastTarget = false;
  object->AddComponent<TokenLook>()->body = &body->transform();

  Tokens* token = pieces.addToken(*object);
  token->tokenValue = k;
  token->tokenButton = button;
  token->tokenIndicator = indicator;
  // The slot is remembered as the token's starting place, since the token can later hang under
  // another parent such as the move layer.
  token->startPoition = &slot->transform();
  // Path indices start at 0, so -1 stands for a token that is not on its path yet.
  token->currentWaypointNum = -1;
  object->SetActive(false);  // shown when its seat joins the match
  return token;
}

}  // namespace

// Needs `table.root` and the functions in `table.pieces` to be set beforehand. It fills `board`,
// `track`, `homes`, `bases`, `tokens`, `finishEffects` and `moveLayer`.
void BuildBoard(MainTable& table) {
  GameObject* board = GameObject::Create("Board", table.root);
  board->transform().Place({0.5f, 0.5f}, {kBoardSize, kBoardSize});
  board->AddComponent<BoardGraphic>();
  table.board = board;

  GameObject* squares = GameObject::Create("Squares", board);
  squares->transform().Stretch();
  for (int i = 0; i < B::kTrackSquares; ++i) {
    // The array index is the track index that BoardLayout uses, so track[i] is the object standing
    // on TrackCell(i). The square's `place` is a separate number taken from TrackPlace.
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
    // Drawn once per seat and handed to each of its tokens, which saves drawing the same pawn
    // again for every slot.
    const auto pawn = art::Pawn(ArtPixels(kTokenSize), ToPaint(SeatColor(B::SeatColor(seat))));
    const B::Cell corner = B::BaseCorner(seat);
    GameObject* base = GameObject::Create("Base" + std::to_string(seat), bases);
    // A base is 6 cells wide and is placed by its centre, hence the 3 added to the corner. A
    // corner at column 9, row 0 gives a centre of {12 * 46, 3 * 46} = {552, 138}.
    base->transform().Place({0, 0}, {6 * kCell, 6 * kCell},
                            {(static_cast<float>(corner.col) + 3) * kCell, (static_cast<float>(corner.row) + 3) * kCell});
    table.bases[static_cast<std::size_t>(seat)] = &base->transform();
    for (int slot = 0; slot < B::kTokensPerSeat; ++slot) {
      // BoardLayout gives slot centres in board cells, but the slot hangs under its base, so the
      // base's corner is subtracted below. With a corner at column 9, a centre at 10.5 becomes 1.5
      // cells, or 69 units.
      const Vec2 centre = B::BaseSlotCentre(seat, slot);
      GameObject* slot_object = GameObject::Create("Slot" + std::to_string(slot), base);
      slot_object->transform().Place(
          {0, 0}, {kCell, kCell},
          {(centre.x - static_cast<float>(corner.col)) * kCell, (centre.y - static_cast<float>(corner.row)) * kCell});
      table.tokens[static_cast<std::size_t>(seat)][static_cast<std::size_t>(slot)] = MakeToken(table.pieces, slot_object, seat, slot, pawn);
    }
  }

  GameObject* effects = GameObject::Create("FinishEffects", board);
  effects->transform().Stretch();
  for (int seat = 0; seat < B::kSeats; ++seat) {
    // The effect sits on the last square of the seat's home column, where its path ends.
    const Vec2 home = B::CellCentre(B::HomeCell(seat, B::kHomeSquares - 1));
    GameObject* object = GameObject::Create("Finish" + std::to_string(seat), effects);
    object->transform().Place({0, 0}, {kCell, kCell}, {home.x * kCell, home.y * kCell});
    auto* effect = object->AddComponent<ParticleEffect>();
    effect->colors = Gradient({{SeatColor(B::SeatColor(seat)), 0}, {Color::Rgb(255, 215, 0), 1}}, {{1, 0}, {1, 1}});
    object->SetActive(false);
    table.finishEffects[static_cast<std::size_t>(seat)] = effect;
  }

  // The capture burst: over the squares and the standing tokens, under the moving ones.
  GameObject* bursts = GameObject::Create("CaptureFlash", board);
  bursts->transform().Stretch();
  // Switched off before CaptureFlash is added, so that its OnEnable runs only once `flash` and
  // `frames` are in place. It goes back on below, after the last frame.
  bursts->SetActive(false);
  auto* capture = bursts->AddComponent<CaptureFlash>();
  capture->flash = GameObject::Create("Flash", bursts);
  capture->flash->transform().Place({0, 0}, {kCell * 3, kCell * 3});
  auto* flash_image = capture->flash->AddComponent<Image>();
  flash_image->raycastTarget = false;
  constexpr int kBurstFrames = 9;
  for (int k = 0; k < kBurstFrames; ++k) {
    // The phase runs from 0 to 8/9 and never reaches 1, because the flash is hidden at that
    // moment. Over the default 0.45 seconds each of the nine frames shows for 0.05.
    capture->frames.push_back(art::CaptureBurst(ArtPixels(kCell * 3), static_cast<float>(k) / kBurstFrames,
                                                ToPaint(Color::Rgb(255, 170, 30))));
  }
  bursts->SetActive(true);

  // Moving tokens hang here: the last child of the board, drawn above everything on it.
  GameObject* layer = GameObject::Create("MoveLayer", board);
  layer->transform().Stretch();
  table.moveLayer = &layer->transform();
}

}  // namespace ludo
