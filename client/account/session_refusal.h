// The account server's refusal of a member's session token, and the way back to "Login" it leads to.
//
// A session token expires (a day by default) or is replaced by a newer login; a request that carries
// it is then answered with status 401. Transfer (transfer.h) marks such answers: a 401 to a request
// that carried the session token (IsSessionRefusal). A 401 to a request sent without the token (a
// login, or a demo server that never got it) is an ordinary error answer.
//
// EndSessionIfRefused(answer): for a marked answer forgets the token, carries kSessionEnded as a toast
// into the next scene, loads "Login" and returns true; otherwise changes nothing and returns false.
// The answer treatments call it first, so every screen's request gets the same way back and shows
// nothing of its own for it. (A screen whose request names another member than the one logged in,
// as the password form may, reads its 401 itself: it is that member's refusal, not the session's.)
#pragma once

#include "platform/http_client.h"

namespace ludo {

inline constexpr const char* kSessionEnded = "Your session has ended. Please log in again.";

// Whether `request` carries the session token ("Authorization: Bearer ...").
bool CarriesSessionToken(const HttpRequest& request);
// Marks `answer` when it refuses a request that carried the token (status 401).
void MarkSessionRefusal(bool carriedToken, HttpResponse* answer);
bool IsSessionRefusal(const HttpResponse& answer);

bool EndSessionIfRefused(const HttpResponse& answer);

}  // namespace ludo
