// What every connection of the server shares: the settings, the shared state and the registry.
#pragma once

#include "server/game/game_config.h"
#include "server/game/session_registry.h"
#include "server/game/world.h"

namespace ludo::game {

struct ServerContext {
  const GameConfig& config;
  World& world;
  SessionRegistry& registry;
};

}  // namespace ludo::game
