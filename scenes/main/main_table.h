// The pieces of the "Main" scene that its builders hand each other while the scene is assembled.
#pragma once

#include <array>
#include <vector>

#include "client/match/board_layout.h"

namespace ludo {

class GameObject;
class Player;
class PlayerProfile;
class Tokens;
class Transform;
class Waypoint;
class ParticleEffect;

struct MainTable {
  GameObject* root = nullptr;
  GameObject* board = nullptr;
  Transform* moveLayer = nullptr;
  std::array<Waypoint*, BoardLayout::kTrackSquares> track{};
  std::array<std::array<Waypoint*, BoardLayout::kHomeSquares>, BoardLayout::kSeats> homes{};
  std::array<Transform*, BoardLayout::kSeats> bases{};
  std::array<std::array<Tokens*, BoardLayout::kTokensPerSeat>, BoardLayout::kSeats> tokens{};
  std::array<ParticleEffect*, BoardLayout::kSeats> finishEffects{};
  std::array<Player*, BoardLayout::kSeats> seats{};
};

// Board, squares, bases, tokens, move layer and finish effects under `table.root`.
void BuildBoard(MainTable& table);
// The four seat panels (seat, panel, dice) under `table.root`, wired to their tokens and paths.
void BuildSeats(MainTable& table);
// The result screen and its popup under `table.root`.
void BuildResult(MainTable& table);

}  // namespace ludo
