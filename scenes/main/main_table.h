// The pieces of the "Main" scene that its builders hand each other while the scene is assembled.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "client/match/board_layout.h"

namespace ludo {

class Button;
class GameObject;
class Player;
class PlayerProfile;
class Tokens;
class Transform;
class Waypoint;
class ParticleEffect;

// The component classes the board's pieces get: the local match's by default; a networked match
// passes its own, derived from them.
struct MatchPieces {
  std::function<Waypoint*(GameObject&)> addSquare;
  std::function<Tokens*(GameObject&)> addToken;
  std::function<Player*(GameObject&)> addSeat;
  std::function<PlayerProfile*(GameObject&)> addPanel;
  static MatchPieces Local();
};

struct MainTable {
  MatchPieces pieces = MatchPieces::Local();
  GameObject* root = nullptr;
  Button* exitButton = nullptr;     // TopBar/ExitButton; its handler is the controller's
  GameObject* board = nullptr;
  Transform* moveLayer = nullptr;
  std::array<Waypoint*, BoardLayout::kTrackSquares> track{};
  std::array<std::array<Waypoint*, BoardLayout::kHomeSquares>, BoardLayout::kSeats> homes{};
  std::array<Transform*, BoardLayout::kSeats> bases{};
  std::array<std::array<Tokens*, BoardLayout::kTokensPerSeat>, BoardLayout::kSeats> tokens{};
  std::array<ParticleEffect*, BoardLayout::kSeats> finishEffects{};
  std::array<Player*, BoardLayout::kSeats> seats{};
};

// The scene common to every match: the root `rootName` (left inactive, for the caller to add its
// controller and switch on), its audio player and colour table, the top bar with its exit button,
// board, seats, result screen and toasts.
MainTable BuildMatchTable(const char* rootName, MatchPieces pieces);

// Board, squares, bases, tokens, move layer and finish effects under `table.root`.
void BuildBoard(MainTable& table);
// The four seat panels (seat, panel, dice) under `table.root`, wired to their tokens and paths.
void BuildSeats(MainTable& table);
// The result screen and its popup under `table.root`.
void BuildResult(MainTable& table);
// Wires the exit button: while a match runs (OnWinner::isGameRunning) a press first asks "Leave the
// match?" in the popup `LeaveConfirm` (Panel/LeaveButton runs `leave`, Panel/StayButton closes it);
// otherwise the press runs `leave` at once.
void WireLeave(MainTable& table, std::function<void()> leave);

}  // namespace ludo
