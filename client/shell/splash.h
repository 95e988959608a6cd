// Splash: the start screen. When it becomes active it loads "Login" 3.0 s later; nothing else.
#pragma once

#include "engine/component.h"

namespace ludo {

class Splash : public Component {
 protected:
  void OnEnable() override;
};

}  // namespace ludo
