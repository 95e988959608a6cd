// The online parts of the match screens, installed once at program start: the table setup's
// online path (OnlineTableSetup) and the result screen's game-server side (a finisher sent as
// "OnPlayerWin"; the popup's menu button leaving the room, logging out, disconnecting and removing
// the session host before it loads "Lobby").
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class OnWinner;
class Text;

void InstallOnlinePlay();

// Connects a match scene's result screen to the online controller's finishers and to the game
// server's final winner list while it is enabled. Once the server's list has come, it is the
// result: finishes this device raises later are not added to it. When the server reveals the
// table's dice seeds, `fairDice` shows whether every throw this device saw checks out.
class OnlineResultLink : public Component {
 public:
  OnWinner* screen = nullptr;
  Text* fairDice = nullptr;  // hidden until the check

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken win_ = 0, list_ = 0, fair_ = 0;
  bool listed_ = false;
};

}  // namespace ludo
