// WaitingScreen: the panel shown while the game server gathers the table's players, with the
// seconds left. The two values are process-wide: setting one stores it and, when a panel is
// registered, shows it there; a value set while no panel is registered shows nowhere until it is
// set again with a panel.
#pragma once

#include "engine/component.h"

namespace ludo {

class GameObject;
class Text;

class WaitingScreen : public Component {
 public:
  static WaitingScreen* instance_;
  Text* counterText = nullptr;
  GameObject* waitScreen = nullptr;  // the panel itself

  static int counter() { return counter_; }
  // Stores the value; the registered panel shows it as a decimal number.
  static void set_counter(int value);
  static bool showWaitScreen() { return showWaitScreen_; }
  // Stores the value; the registered panel is shown or hidden by it.
  static void set_showWaitScreen(bool value);

 protected:
  void OnEnable() override { instance_ = this; }
  void OnDestroy() override;

 private:
  static inline int counter_ = 0;
  static inline bool showWaitScreen_ = false;
};

}  // namespace ludo
