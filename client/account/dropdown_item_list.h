// DropdownItemList: one answer of the registration form's sponsor question. A press of its button
// raises the static onItemClick with its value; the answer "Yes" is the one that makes the sponsor id
// editable (LoginManager::OnDropdownClick).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;

class DropdownItemList : public Component {
 public:
  std::string value;
  Button* button = nullptr;

  static inline Event<const std::string&> onItemClick;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken clickToken_ = 0;
};

}  // namespace ludo
