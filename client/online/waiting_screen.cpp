/*
 * Stores each value first and then passes it to the registered panel, skipping whatever is null.
 */
#include "client/online/waiting_screen.h"

#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace ludo {

WaitingScreen* WaitingScreen::instance_ = nullptr;

void WaitingScreen::set_counter(int value) {
  counter_ = value;
  if (instance_ && instance_->counterText) instance_->counterText->text = std::to_string(value);
}

void WaitingScreen::set_showWaitScreen(bool value) {
  showWaitScreen_ = value;
  if (instance_ && instance_->waitScreen) instance_->waitScreen->SetActive(value);
}

void WaitingScreen::OnDestroy() {
  // A panel destroyed after another has registered must not clear the newer registration.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace ludo
