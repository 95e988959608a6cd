// TotalPlayerItemList: one table-size button of the table-setup screen. Its press chooses its size;
// its indicator shows exactly while the announced size is its own.
#pragma once

#include "client/match/total_player.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;

class TotalPlayerItemList : public Component {
 public:
  Button* button = nullptr;          // may be absent
  TotalPlayer player_ = TotalPlayer::TWO;
  GameObject* indicator = nullptr;

  void OnSelect();
  void OnSet(TotalPlayer player);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken announced_ = 0;
  EventToken click_ = 0;
};

}  // namespace ludo
