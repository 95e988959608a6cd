/*
 * Reports how a match ended and brings the member back to the lobby. CallApi takes the current
 * member and secret and starts the routine, which sends the report and has two early exits, a
 * refused session and an unreadable answer, before it shows the message and schedules the scene
 * change.
 */
#include "client/account/match_result.h"

#include <utility>

#include "client/account/api_secret.h"
#include "client/account/game_url.h"
#include "client/account/json_record.h"
#include "client/account/local_date_time.h"
#include "client/account/request_shapes.h"
#include "client/account/session_refusal.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "client/util/delayed.h"
#include "engine/runtime.h"
#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {
namespace {

std::string DemoBaseUrl() {
  const ClientSettings* settings = Services::Get().settings;
  return settings ? settings->demoAccountBaseUrl : std::string();
}

}  // namespace

RoutineHandle MatchResult::CallApi(Component& host, bool isWin) {
  return host.StartRoutine(OnPlayerWinAPI(UserData::username, isWin, ApiSecret()), kRoutineName);
}

// Strings come by value because they are used after suspension points, when a reference to the
// caller's text could dangle.
Routine MatchResult::OnPlayerWinAPI(std::string username, bool isWinner, std::string secretKey) {
  const std::string status = StatusValue(isWinner);
  const std::string gameStatus = GameStatusValue(isWinner);
  co_await NextFrame{};
  std::string url = JoinUrl(DemoBaseUrl(), "/api/AccountAPI/Game_Result") +
                    Query({{"username", username},
                           {"status", status},
                           {"Gamestatus", gameStatus},
                           {"tableno", username + LocalDateTime::Now()}});
  HttpResponse answer;
  co_await Transfer(QueryPost(std::move(url), secretKey, Member::kNamed), &answer);
  // Checked before the body is read, so a refused session shows no toast here and schedules no
  // scene change.
  if (EndSessionIfRefused(answer)) co_return;
  std::optional<LoadData> data = ReadRecord<LoadData>(answer.body);
  if (!data) co_return;
  MessageManager::Show(data->message);
  // The lambda captures nothing, so it stays valid after the routine ends; the null check covers a
  // runtime that is gone by then.
  Delayed::Function(
      [] {
        if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
      },
      kLobbyDelay);
}

}  // namespace ludo
