#include "client/account/match_begin.h"

#include <utility>

#include "client/account/answer_treatments.h"
#include "client/account/game_url.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/shell/message_manager.h"

namespace ludo {

RoutineHandle MatchBegin::Send(Component& host, std::string username, PoolCallback onPool) {
  host.StopRoutine(kRoutineName);
  return host.StartRoutine(Run(std::move(username), std::move(onPool)), kRoutineName);
}

Routine MatchBegin::Run(std::string username, PoolCallback onPool) {
  GameURL::SetFromServices();
  HttpRequest request =
      QueryPost(GameURL::gameBegin + Query({{"username", username}}), GameURL::secretKey, Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  LoadGameLogin data;
  std::string error;
  switch (SuccessAnswer(answer, &data, &error)) {
    case SuccessOutcome::kSucceeded:
      if (onPool) onPool(data.pool);
      break;
    case SuccessOutcome::kRefused:
      break;
    case SuccessOutcome::kUnreadable:
      MessageManager::Show(error);
      break;
  }
}

}  // namespace ludo
