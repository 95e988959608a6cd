/*
 * A click and MoveotherToken both end in PlayMove, which has the seat walk an open token or bring
 * in one from its base. Highlight arms canPlay and a click uses it up. A capture runs
 * ResetPosition first, then ResetToken once the walked list is no longer needed.
 */
#include "client/match/tokens.h"

#include "client/match/hang.h"
#include "client/match/player.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "rules/token_rules.h"

namespace ludo {

void Tokens::OnUserVariableUpdated(const RealtimeUser&, const std::vector<std::string>&) {}

void Tokens::OnTokenClick() {
  if (!canPlay) return;
  // Cleared before the move starts, so a second click does nothing until Highlight arms the token
  // again.
  canPlay = false;
  if (player) {
    player->DisableTokenIndicator();
    player->DisableToken();
  }
  PlayMove();
}

void Tokens::MoveotherToken(int tokenId) {
  if (tokenId != tokenValue) return;
  PlayMove();
}

void Tokens::PlayMove() {
  if (!player) return;
  if (isOpen) {
    player->MoveToken(this, tokenParent);
  } else {
    player->OnFirstOpen(this);
    // Reads the walked list after OnFirstOpen: base slot plus entry square gives step 0, the base
    // slot alone gives -1.
    isOpen = step() != rules::kBase;  // the rules may have refused the move
  }
}

void Tokens::Highlight(int diceNum) {
  if (home || !rules::CanMoveFrom(step(), diceNum)) return;
  if (tokenIndicator) tokenIndicator->SetActive(true);
  transform().localScale = {1.3f, 1.3f, 1.3f};
  canPlay = true;
}

void Tokens::OnOpen(int diceNum) { Highlight(diceNum); }
void Tokens::OnPlayerble(int diceNum) { Highlight(diceNum); }

void Tokens::OnReset() {
  if (tokenIndicator) tokenIndicator->SetActive(false);
  transform().localScale = {1, 1, 1};
}

Event<Tokens&> Tokens::onCaptured;

std::vector<Transform*>& Tokens::ResetPosition() {
  isSafe = false;
  isOpen = false;
  onCaptured.Invoke(*this);
  // This is a reference to the member, not a copy; ResetToken overwrites the same vector.
  return reversePoints;
}

void Tokens::ResetToken() {
  if (player) wayPoints = player->wayPoints;
  // One element, the base slot, makes step() 1 - 2 = -1.
  reversePoints.assign(1, startPoition);
  if (player && player->tokensParent) HangKeepingWorld(transform(), player->tokensParent);
  currentWaypointNum = -1;
  isSafe = false;
  isOpen = false;
  if (player) player->OnResetPlayerToken();
}

void Tokens::MakeInteractable(bool isInteractable) {
  if (tokenButton) tokenButton->interactable = isInteractable;
}

void Tokens::OnEnable() {
  if (tokenButton) click_ = tokenButton->onClick.Add([this] { OnTokenClick(); });
  tokenParent = transform().parent();
  home = false;
}

void Tokens::OnDisable() {
  if (tokenButton && click_) tokenButton->onClick.Remove(click_);
  click_ = 0;
}

}  // namespace ludo
