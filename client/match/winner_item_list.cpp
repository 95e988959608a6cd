/*
 * Each setter stores its value before updating the widget, so the getters answer correctly even on
 * a row without labels.
 */
#include "client/match/winner_item_list.h"

#include "client/match/common_data.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ludo {

void WinnerItemList::set_username(const std::string& value) {
  username_ = value;
  if (usernameText) usernameText->text = value;
}

void WinnerItemList::set_winPlace(int value) {
  winPlace_ = value;
  if (winPlaceText) winPlaceText->text = std::to_string(value);
}

void WinnerItemList::set_tokenColor(TokenColor value) {
  tokenColor_ = value;
  // Without a colour table the picture is cleared, so no earlier colour stays on show.
  if (tokenColorImage) tokenColorImage->sprite = CommonData::instance ? CommonData::instance->tokenColor(value) : nullptr;
}

// Without this mapping, a copied row's setters would write to the template's widgets.
void WinnerItemList::RemapReferences(const CloneMap& map) {
  usernameText = map.Map(usernameText);
  winPlaceText = map.Map(winPlaceText);
  winnerText = map.Map(winnerText);
  tokenColorImage = map.Map(tokenColorImage);
}

}  // namespace ludo
