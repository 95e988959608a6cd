// ActivateID: the ID activation screen. Its proceed button opens the activation payment page
// (the setting ActivationPaymentUrl) in the device's browser; no request is sent and the app does
// not learn the outcome. The button is bound only while the screen is visible. An address the URL
// opener refuses (none set, not http or https) is written to the debug log and nothing else happens.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;

class ActivateID : public Component {
 public:
  Button* proceedButton = nullptr;

  void OnActivateid();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken proceedToken_ = 0;
};

}  // namespace ludo
