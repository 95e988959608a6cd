// TokenSelection: one colour button of the table-setup screen. Its press chooses its colour; its
// indicator shows exactly while the announced colour is its own.
#pragma once

#include "client/match/token_color.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;

class TokenSelection : public Component {
 public:
  TokenColor color_ = TokenColor::RED;
  Button* tokenButton = nullptr;     // may be absent
  GameObject* indicator = nullptr;

  void OnSelect();
  void OnTokenSelect(TokenColor color);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken announced_ = 0;
  EventToken click_ = 0;
};

}  // namespace ludo
