// MenuManager: switches the portal's screens. The screens are the children of the manager's object
// from position `gap` on; the children before `gap` are not screens and are never touched.
//
// OnActivateMenu(x) makes the child at position x (counted over all children, the leading ones
// included) visible and every other screen child hidden, then hides the side menu. A screen that is
// already visible stays visible without being hidden first, so it does not load again; a screen
// switched away from and back loads again (showing a screen is what starts its load). An x outside
// the screens hides them all.
#pragma once

#include "engine/component.h"

namespace ludo {

class MenuManager : public Component {
 public:
  int gap = 0;

  static MenuManager* instance_;

  void OnActivateMenu(int x);

 protected:
  void OnEnable() override { instance_ = this; }
  void OnDestroy() override;
};

}  // namespace ludo
