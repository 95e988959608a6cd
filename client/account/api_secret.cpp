/*
 * Looks the settings up on every call, so settings installed later are picked up.
 */
#include "client/account/api_secret.h"

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {

std::string ApiSecret() {
  const ClientSettings* settings = Services::Get().settings;
  return settings ? settings->apiSecret : std::string();
}

}  // namespace ludo
