// NoRecordFound: the portal's shared "no record" notice. Show() raises the panel of the registered
// notice (nothing when it is up already, or when none is registered); its button hides the panel and
// flips the side menu panel.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;

class NoRecordFound : public Component {
 public:
  GameObject* panel = nullptr;
  Button* okButton = nullptr;
  GameObject* sidePanel = nullptr;

  static NoRecordFound* instance_;
  static void Show();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OkClick();
  EventToken okToken_ = 0;
};

}  // namespace ludo
