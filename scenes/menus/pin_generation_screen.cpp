// Pin generation: the e-wallet's net balance and an order of Starter pins bought with it.
#include "client/portal/generate_pin.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildPinGenerationScreen(GameObject& screen) {
  auto* controller = screen.AddComponent<GeneratePin>();
  controller->planId = 1;  // the league's first plan (Starter)
  float y = PortalLayout::kContentTop;
  controller->netIncomeText = PortalLayout::ValueRow(screen, "NetBalance", "E-wallet balance", y);
  y += PortalLayout::kRowHeight;
  PortalLayout::Note(screen, "Plan", "Pins of the Starter plan (plan 1)", y);
  y += PortalLayout::kRowHeight;
  controller->noOfPinText = PortalLayout::FieldRow(screen, "PinCount", "Number of pins", y);
  controller->noOfPinText->characterLimit = 6;
  y += PortalLayout::kRowHeight + 30;
  controller->generateButton = PortalLayout::WideButton(screen, "GenerateButton", "Generate pins", y);
}

}  // namespace ludo
