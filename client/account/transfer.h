// Transfer: the heart of every load routine. Sends one HTTP request through the installed client,
// suspends, and resumes on the first frame after the transfer has ended (successfully or not), with
// the answer in `*out`.
//
//   HttpResponse answer;
//   co_await Transfer(QueryPost(url), &answer);
//
// The program polls the installed client once a frame, in the runtime's service phase
// (Runtime::AddService), so a finished transfer is applied in the routine phase of the same frame.
//
// Promises:
//  - The request is started inside the call (the routine runs up to its first wait when started), and
//    the answer is applied on the main thread in the routine phase of a later frame.
//  - Several transfers may be in flight at once; each routine waits only for its own.
//  - Stopping the routine while it waits (StopRoutine, its host disabled or destroyed, a scene change)
//    cancels the transfer: its answer is dropped and never applied.
//  - A 401 to a request that carried the session token comes back marked as the session's refusal
//    (session_refusal.h), which the answer treatments turn into the way back to "Login".
//  - Without an installed HTTP client the transfer fails (transfer_failed, error set) and the routine
//    resumes in the next frame.
//  - Nothing here blocks the frame and nothing is logged (URLs and headers can carry secrets).
#pragma once

#include "engine/routine.h"
#include "platform/http_client.h"

namespace ludo {

Routine Transfer(HttpRequest request, HttpResponse* out);

}  // namespace ludo
