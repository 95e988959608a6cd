// MatchDriver: plays the person seats of a running match headless, as a member tapping the screen
// would: presses a seat's dice when it may roll and clicks the first highlighted token when the seat
// has to choose. Test and benchmark helper.
#pragma once

namespace ludo {

class GameController;

// One look at the table; call once a frame. Returns whether it pressed or clicked something.
bool DrivePersonSeats(GameController& controller);

}  // namespace ludo
