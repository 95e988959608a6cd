// PlayerType: who plays a seat. A COM seat rolls by itself one second after its turn starts and picks
// a movable token at random; a Player seat is a person on this device.
#pragma once

namespace ludo {

enum class PlayerType : int { COM = 0, Player = 1 };

}  // namespace ludo
