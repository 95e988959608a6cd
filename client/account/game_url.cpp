/*
 * Keeps the addresses and the secret in static strings that requests read directly, so they are
 * empty until the first Set and hold whatever the latest Set left there.
 */
#include "client/account/game_url.h"

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {

std::string JoinUrl(const std::string& base, const std::string& path) {
  std::string out = base;
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out + path;
}

void GameURL::Set(const ClientSettings& settings) {
  loginUrl = JoinUrl(settings.accountBaseUrl, "/api/AccountAPI");
  signUpURL = JoinUrl(settings.accountBaseUrl, "/api/AccountAPI/User_Register");
  gameBegin = JoinUrl(settings.accountBaseUrl, "/api/AccountAPI/Game_Begin");
  secretKey = settings.apiSecret;
}

void GameURL::SetFromServices() {
  if (const ClientSettings* settings = Services::Get().settings) Set(*settings);
}

}  // namespace ludo
