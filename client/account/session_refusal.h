// The account server's refusal of a member's session token, and the way back to "Login" it leads to.
//
// A session token expires (a day by default) or is replaced by a newer login; a request that carries
// it is then answered with status 401. An answer counts as that refusal when it has status 401 while
// a session token is held: only requests of a logged-in member carry one, and every request before a
// login (login, registration) is sent without it.
//
// EndSessionIfRefused(answer): for such an answer forgets the token, carries kSessionEnded as a
// toast into the next scene, loads "Login" and returns true; otherwise changes nothing and returns
// false. The answer treatments call it first, so every screen's request gets the same way back and
// shows nothing of its own for it.
#pragma once

#include "platform/http_client.h"

namespace ludo {

inline constexpr const char* kSessionEnded = "Your session has ended. Please log in again.";

bool IsSessionRefusal(const HttpResponse& answer);
bool EndSessionIfRefused(const HttpResponse& answer);

}  // namespace ludo
