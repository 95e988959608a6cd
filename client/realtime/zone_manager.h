// ZoneManager: the zone of the game server's Ludo extension, and the room the server dealt last
// (written by the table setup from its "JoinTable" answer, read by the match scene).
#pragma once

#include <string>

namespace ludo {

struct ZoneManager {
  static inline const std::string gameZone = "LudoGame";
  static inline std::string gameRoom;
};

}  // namespace ludo
