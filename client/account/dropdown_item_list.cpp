/*
 * Ties the click listener to the enabled state, so a disabled item raises nothing and enabling it
 * again leaves a single listener.
 */
#include "client/account/dropdown_item_list.h"

#include "engine/ui/button.h"

namespace ludo {

void DropdownItemList::OnEnable() {
  if (button) {
    clickToken_ = button->onClick.Add([this] {
      std::string chosen = value;  // a handler may destroy this item
      onItemClick.Invoke(chosen);
    });
  }
}

void DropdownItemList::OnDisable() {
  if (button && clickToken_) button->onClick.Remove(clickToken_);
  clickToken_ = 0;
}

}  // namespace ludo
