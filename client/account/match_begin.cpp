/*
 * Asks the server to allow a match and passes the pool and ticket to the caller's callback. Both
 * Send overloads lead to Run, the pool-only one through an adapter that drops the ticket.
 */
#include "client/account/match_begin.h"

#include <utility>

#include "client/account/answer_treatments.h"
#include "client/account/game_url.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/shell/message_manager.h"

namespace ludo {

RoutineHandle MatchBegin::Send(Component& host, std::string username, PoolCallback onPool) {
  AllowedCallback onAllowed;
  // An empty callback stays empty. Wrapped, it would pass the test in Run and throw
  // std::bad_function_call on success.
  if (onPool) onAllowed = [onPool = std::move(onPool)](const std::string& pool, const std::string&) { onPool(pool); };
  return Send(host, std::move(username), std::move(onAllowed));
}

RoutineHandle MatchBegin::Send(Component& host, std::string username, AllowedCallback onAllowed) {
  // Stopping first cancels the earlier transfer, so its late answer cannot reach the old callback.
  host.StopRoutine(kRoutineName);
  return host.StartRoutine(Run(std::move(username), std::move(onAllowed)), kRoutineName);
}

Routine MatchBegin::Run(std::string username, AllowedCallback onPool) {
  // Repeated for each request, because a host may start Run without any screen having filled the
  // addresses.
  GameURL::SetFromServices();
  HttpRequest request =
      QueryPost(GameURL::gameBegin + Query({{"username", username}}), GameURL::secretKey, Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  LoadGameLogin data;
  std::string error;
  switch (SuccessAnswer(answer, &data, &error)) {
    case SuccessOutcome::kSucceeded:
      if (onPool) onPool(data.pool, data.ticket);
      break;
    case SuccessOutcome::kRefused:
      break;
    case SuccessOutcome::kUnreadable:
      MessageManager::Show(error);
      break;
  }
}

}  // namespace ludo
