// PlayerProfile_Multiplayer: the online seat panel. Its dice asks the game server for a value
// ("DiceNumber") instead of rolling; the value comes back to every device and is shown by one of
// the two online animations (1.0 s of random faces, then the rolled face): on the member's own
// seat it then passes the open-or-six check, which hands it to the seat; on a seat played on
// another device it is stored at once for the replay of that device's move.
#pragma once

#include "client/match/player_profile.h"

namespace ludo {

class PlayerProfile_Multiplayer : public PlayerProfile {
 public:
  // Only during the member's own turn: hides the indicators, plays the dice sound, locks the dice
  // and sends "DiceNumber".
  void OnDiceClick() override;
  // "turnOver" through the online controller.
  void OnShiftTurn() override;

  void OnUserDiceClick();
  // The member's own seat: the animation, then CheckToken(number).
  void OnGetDiceNumber(int number);
  // A seat played on another device: the value is the seat's at once, then the animation.
  void OnOtherDiceAnim(int number);
  bool IsAnimating() const;

 private:
  Routine DiceAnim(int number, bool check);
  RoutineHandle anim_;
};

}  // namespace ludo
