// OnlineLeague: both real servers for one test, wired as a deployment is: the game server reads the
// match-ticket and table-report secrets the account server was started with, the game server's
// "LudoGame" zone runs the Ludo extension, keeps table records and reports finished tables to the
// account server. Members
// are made active in the first plan's pool through ludo-account-admin (all with the root's
// password), and ludo-client runs headless scripts against both servers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/account_server_process.h"
#include "tests/support/child_process.h"
#include "tests/support/client_run.h"
#include "tests/support/game_server_process.h"

namespace ludo::testing {

// The Ludo zone's timings (zone.LudoGame.*), in seconds.
struct ZoneTimings {
  int turn = 25;
  int grace = 20;
  int seed = 3;
};

// How one client is started beyond the defaults.
struct ClientStart {
  int game_port = 0;        // the game server's port it connects to; 0: the game server's own
  std::string data_folder;  // its data folder (data_folder); "": one of its own under the league's folder
};

class OnlineLeague {
 public:
  // `playcom_after_seconds`: how long a table waits for its seats before the bot-table hand-over.
  explicit OnlineLeague(int playcom_after_seconds, ZoneTimings timings = {});
  ~OnlineLeague();

  // Empty when both servers run; else what failed.
  const std::string& error() const { return error_; }
  const std::string& folder() const { return folder_; }
  AccountServerProcess& account() { return *account_; }
  int gamePort() const { return game_ ? game_->port() : 0; }

  // An active member in the first plan's pool; its login id ("" on failure).
  std::string MakeMember(const std::string& name);
  const std::string& password() const { return account_->rootPassword(); }

  // Starts ludo-client headless on `script`, pointed at both servers; `tag` names its files and its
  // own preference and data folders (testing::StartClient). The client tries to come back to a table
  // for the zone's grace period.
  std::unique_ptr<ChildProcess> StartClient(const std::string& tag, const std::string& script,
                                            const ClientStart& start = {});
  std::string ClientOutput(const std::string& tag) const;

  // Runs ludo-game-admin with `args` on the game server's settings (and so its table records).
  ProgramResult GameAdmin(std::vector<std::string> args) const;

  // The member's game history rows as the account API answers them ("Status Pool tableno-less"):
  // each entry is the row's "Status".
  std::vector<std::string> GameStatuses(const std::string& member);

 private:
  std::string folder_;
  std::string error_;
  std::unique_ptr<AccountServerProcess> account_;
  std::unique_ptr<GameServerProcess> game_;
  ZoneTimings timings_;
};

// The steps that log `member` in and press Play Online with a table of `seats`, then wait for the
// online table.
std::string JoinOnlineTable(const std::string& member, const std::string& password, int seats);
// Presses whatever this member may press on `scene` ("Multiplayer" or "MultiplayerBot") until its
// result popup shows; then dumps the screen.
std::string PlayUntilResult(const std::string& scene);
// The result rows ("place name") of the last dump in a client's output.
std::vector<std::string> ResultRows(const std::string& output);

}  // namespace ludo::testing
