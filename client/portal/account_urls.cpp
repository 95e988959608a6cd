/*
 * Chooses the base and appends the path unchanged; no slash is added between them, so base and
 * path must supply it.
 */
#include "client/portal/account_urls.h"

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {

std::string AccountUrl(AccountBase base, std::string_view path) {
  const ClientSettings* settings = Services::Get().settings;
  std::string url;
  if (settings) url = base == AccountBase::kDemo ? settings->demoAccountBaseUrl : settings->accountBaseUrl;
  url += path;
  return url;
}

}  // namespace ludo
