/*
 * Takes at most one action per call, trying a seat's dice before its tokens and stopping at the
 * first accepted click, so that repeated calls step a match forward.
 */
#include "scenes/main/match_driver.h"

#include "client/match/game_controller.h"
#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/tokens.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

bool DrivePersonSeats(GameController& controller) {
  for (Player* seat : controller.currentPlayers) {
    if (seat->playerType != PlayerType::Player || !seat->isMyturn()) continue;
    PlayerProfile* panel = seat->profile;
    // A Click that returns false does not end the search; the seat's tokens are tried next.
    if (panel && panel->diceButton && panel->diceButton->interactable && !panel->IsRolling() &&
        panel->diceButton->Click()) {
      return true;
    }
    for (Tokens* token : seat->tokens) {
      if (token->canPlay && token->tokenButton && token->tokenButton->interactable && token->tokenButton->Click()) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace ludo
