/*
 * Tells a refused session token from other 401 answers and ends the session for it. The mark is a
 * fixed text in the answer's error field, so it travels with the HttpResponse from
 * MarkSessionRefusal to IsSessionRefusal without any shared state.
 */
#include "client/account/session_refusal.h"

#include "client/account/session_token.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/runtime.h"

namespace ludo {
namespace {
constexpr const char* kRefusedMark = "the session token was refused";
}  // namespace

bool CarriesSessionToken(const HttpRequest& request) {
  for (const HttpHeader& header : request.headers) {
    if (header.name == "Authorization" && header.value.starts_with("Bearer ")) return true;
  }
  return false;
}

void MarkSessionRefusal(bool carriedToken, HttpResponse* answer) {
  if (carriedToken && answer->status == 401) answer->error = kRefusedMark;
}

bool IsSessionRefusal(const HttpResponse& answer) { return answer.status == 401 && answer.error == kRefusedMark; }

bool EndSessionIfRefused(const HttpResponse& answer) {
  if (!IsSessionRefusal(answer)) return false;
  Debug::LogWarning("The account server refused the session token: back to Login");
  SessionToken::Clear();
  // Handed over before the load is requested, so the toast belongs to the next scene and not to
  // the one being left.
  MessageManager::ShowInNextScene(kSessionEnded);
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLogin);
  return true;
}

}  // namespace ludo
