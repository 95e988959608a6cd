// MatchResult: the report of a finished (or abandoned) match that was started from online play, and
// the return to "Lobby" that follows it.
//
// The result routine (OnPlayerWinAPI), step by step:
//   1. status "1" and Gamestatus "Winner" for a win, "2" and "Loser" otherwise;
//   2. one frame passes;
//   3. a query post to the demo account server's "/api/AccountAPI/Game_Result" with username,
//      status, Gamestatus and tableno (the account id followed directly by the local date and time
//      of this moment), the API secret and the member's session token;
//   4. the answer is read onto LoadData and its `message` shown as a toast;
//   5. "Lobby" is loaded 2.0 s later by a delayed call (which outlives the routine).
// The transfer outcome is not looked at: a readable body with a status error counts like any answer.
// An answer that is not a JSON object ends the routine at step 4: no toast, no return to the lobby,
// and the member may leave again. Each call starts a new report.
//
// The routine belongs to the match controller (GameController): CallApi starts it there.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace ludo {

class MatchResult {
 public:
  // The match-result answer (GameController.LoadData).
  struct LoadData {
    std::string message;
    template <typename V>
    void Map(V& v) {
      v("message", message);
    }
  };

  static constexpr const char* kRoutineName = "OnPlayerWinAPI";
  static constexpr float kLobbyDelay = 2.0f;

  // The "status" and "Gamestatus" values of a result.
  static const char* StatusValue(bool isWinner) { return isWinner ? "1" : "2"; }
  static const char* GameStatusValue(bool isWinner) { return isWinner ? "Winner" : "Loser"; }

  // Starts the result routine on `host` (the match controller) for UserData.username, with the API
  // secret of the settings. Returns its handle (empty when `host` is not active).
  static RoutineHandle CallApi(Component& host, bool isWin);

  // The result routine; `secretKey` is the controller's copy of the API secret.
  static Routine OnPlayerWinAPI(std::string username, bool isWinner, std::string secretKey);
};

}  // namespace ludo
