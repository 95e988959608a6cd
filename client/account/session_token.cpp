/*
 * Keeps the token and the address that issued it in two function-local statics, which Set and
 * Clear change together, and lets the token go only to the issuer's origin.
 */
#include "client/account/session_token.h"

#include <utility>

#include "platform/client_settings.h"
#include "platform/services.h"
#include "platform/url_origin.h"

namespace ludo {
namespace {

std::string& Token() {
  static std::string token;
  return token;
}

std::string& Issuer() {
  static std::string issuer;
  return issuer;
}

}  // namespace

const std::string& SessionToken::Get() { return Token(); }
void SessionToken::Set(std::string token, std::string issuer) {
  Token() = std::move(token);
  Issuer() = std::move(issuer);
}

void SessionToken::Clear() {
  Token().clear();
  Issuer().clear();
}

bool SessionToken::GoesTo(const std::string& url) {
  if (!Has()) return false;
  std::string issuer = Issuer();
  if (issuer.empty()) {
    const ClientSettings* settings = Services::Get().settings;
    // With neither an issuer nor settings there is no origin to compare with, so the token is held
    // back.
    if (!settings) return false;
    issuer = settings->accountBaseUrl;
  }
  return SameOrigin(issuer, url);
}

}  // namespace ludo
