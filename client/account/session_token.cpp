#include "client/account/session_token.h"

#include <utility>

namespace ludo {
namespace {

std::string& Token() {
  static std::string token;
  return token;
}

}  // namespace

const std::string& SessionToken::Get() { return Token(); }
void SessionToken::Set(std::string token) { Token() = std::move(token); }
void SessionToken::Clear() { Token().clear(); }

}  // namespace ludo
