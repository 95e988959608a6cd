// TokenColor: the four seat colours. The numbers are fixed: they are stored in UserData, compared when
// seating, and turned into the game server's colour indexes by the colour table (CommonData).
#pragma once

namespace ludo {

enum class TokenColor : int { RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3 };

}  // namespace ludo
