// ActivateScroll: one expandable group of the portal's side menu. While its object is active, its
// header button flips the group's sub-panel and hides `parentObject` (when set). Groups are
// independent: opening one leaves the others as they are.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;

class ActivateScroll : public Component {
 public:
  Button* layoutPanelButton = nullptr;
  GameObject* panel = nullptr;
  GameObject* parentObject = nullptr;
  bool disablePanel = false;  // a design setting; nothing reads it

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnOpen();
  EventToken openToken_ = 0;
};

}  // namespace ludo
