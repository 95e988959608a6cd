/*
 * A press hands player_ to PlayerLocalPreference without touching the indicator; the OnPlayerSet
 * handler compares the announced size and switches it. Both subscriptions last from OnEnable to
 * OnDisable.
 */
#include "client/match/total_player_item_list.h"

#include "client/match/player_local_preference.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

void TotalPlayerItemList::OnSelect() { PlayerLocalPreference::OnPlayerSelect(player_); }

void TotalPlayerItemList::OnSet(TotalPlayer player) {
  if (indicator) indicator->SetActive(player == player_);
}

void TotalPlayerItemList::OnEnable() {
  announced_ = PlayerLocalPreference::OnPlayerSet.Add([this](TotalPlayer player) { OnSet(player); });
  if (button) click_ = button->onClick.Add([this] { OnSelect(); });
}

void TotalPlayerItemList::OnDisable() {
  PlayerLocalPreference::OnPlayerSet.Remove(announced_);
  if (button && click_) button->onClick.Remove(click_);
  // With click_ back at 0, a repeated OnDisable skips the button removal.
  announced_ = click_ = 0;
}

}  // namespace ludo
