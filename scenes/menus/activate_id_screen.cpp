// ID activation: the way to the activation payment page in the browser.
#include "client/portal/activate_id.h"
#include "engine/game_object.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildActivateIdScreen(GameObject& screen) {
  auto* controller = screen.AddComponent<ActivateID>();
  float y = PortalLayout::kContentTop + 40;
  PortalLayout::Note(screen, "Note", "Activate your ID on the league's activation page,", y);
  PortalLayout::Note(screen, "Note2", "with your member id and an unused e-pin.", y + 50);
  controller->proceedButton = PortalLayout::WideButton(screen, "ProceedButton", "Proceed", y + 160);
}

}  // namespace ludo
