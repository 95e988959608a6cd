/*
 * Points GameController's result hook at a routine that sends the outcome to the account server
 * and runs on the controller reporting it.
 */
#include "client/account/result_report.h"

#include "client/account/match_result.h"
#include "client/match/game_controller.h"

namespace ludo {

void InstallResultReport() {
  GameController::ResultReport() = [](GameController& controller, const std::string& username, bool isWinner) {
    controller.StartRoutine(MatchResult::OnPlayerWinAPI(username, isWinner, controller.secretKey),
                            MatchResult::kRoutineName);
  };
}

}  // namespace ludo
