// The match controller's result report, wired to the account server: once installed, the result
// routine of GameController (its CallApi at a bot table's end, and its LoadLobby exit while a match
// runs, which reports a loss) runs MatchResult::OnPlayerWinAPI on the controller with the
// controller's copy of the API secret. The program installs it once at start.
#pragma once

namespace ludo {

void InstallResultReport();

}  // namespace ludo
