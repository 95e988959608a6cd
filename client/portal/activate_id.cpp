/*
 * Ties the proceed button to opening the payment page, adding the handler on enable and removing
 * it by its token on disable, so repeated shows do not stack handlers.
 */
#include "client/portal/activate_id.h"

#include <string>

#include "engine/debug.h"
#include "engine/ui/button.h"
#include "platform/client_settings.h"
#include "platform/services.h"
#include "platform/url_opener.h"

namespace ludo {

void ActivateID::OnEnable() {
  if (proceedButton) proceedToken_ = proceedButton->onClick.Add([this] { OnActivateid(); });
}

void ActivateID::OnDisable() {
  if (proceedButton && proceedToken_) proceedButton->onClick.Remove(proceedToken_);
  proceedToken_ = 0;
}

void ActivateID::OnActivateid() {
  const Services& services = Services::Get();
  std::string url = services.settings ? services.settings->activationPaymentUrl : std::string();
  // This text is reported when no opener exists; otherwise Open receives it to fill in its own
  // reason.
  std::string error = "no URL opener is installed";
  if (!services.urls || !services.urls->Open(url, &error)) {
    Debug::LogWarning("ActivateID: the activation payment page did not open: " + error);
  }
}

}  // namespace ludo
