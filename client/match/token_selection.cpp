/*
 * A press hands color_ to PlayerLocalPreference and leaves the indicator alone; the OnColorSet
 * handler switches it. Both subscriptions last from OnEnable to OnDisable.
 */
#include "client/match/token_selection.h"

#include "client/match/player_local_preference.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

void TokenSelection::OnSelect() { PlayerLocalPreference::OnTokenColorSelect(color_); }

void TokenSelection::OnTokenSelect(TokenColor color) {
  if (indicator) indicator->SetActive(color == color_);
}

void TokenSelection::OnEnable() {
  announced_ = PlayerLocalPreference::OnColorSet.Add([this](TokenColor color) { OnTokenSelect(color); });
  if (tokenButton) click_ = tokenButton->onClick.Add([this] { OnSelect(); });
}

void TokenSelection::OnDisable() {
  PlayerLocalPreference::OnColorSet.Remove(announced_);
  if (tokenButton && click_) tokenButton->onClick.Remove(click_);
  // With click_ back at 0, a repeated OnDisable skips the button removal.
  announced_ = click_ = 0;
}

}  // namespace ludo
