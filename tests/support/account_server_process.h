// AccountServerProcess: the real ludo-account-server for one test, on a free loopback port, with a
// temporary SQLite store, a generated API secret in a file and a root member made by
// ludo-account-admin. Stopped (SIGTERM, then waited for) when the test ends or by Stop().
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace ludo::testing {

class AccountServerProcess {
 public:
  enum class League {
    kRootOnly,  // a root member made by create-root
    kDemo,      // the seeded demo league of seed-demo (its root, demo member and team)
  };
  // Creates the league, starts the server and waits until it reports its port; ok() tells.
  explicit AccountServerProcess(League league = League::kRootOnly);
  ~AccountServerProcess();
  AccountServerProcess(const AccountServerProcess&) = delete;
  AccountServerProcess& operator=(const AccountServerProcess&) = delete;

  bool ok() const { return port_ != 0 && !root_id_.empty(); }
  const std::string& error() const { return error_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::string& secret() const { return secret_; }
  const std::string& rootId() const { return root_id_; }
  const std::string& rootPassword() const { return root_password_; }
  // A value of the demo league's credentials ("member_id", "member_password", ...); empty when none.
  std::string Credential(const std::string& key) const;
  // The folder holding the store and the secret file ("secret").
  const std::string& folder() const { return dir_; }
  // The files of the match-ticket and table-report secrets (64 hex digits each), which a game
  // server started for the same test reads as its ticket_secret_file and report_secret_file.
  std::string ticketSecretFile() const { return dir_ + "/ticket_secret"; }
  std::string reportSecretFile() const { return dir_ + "/report_secret"; }
  // Runs ludo-account-admin with `args` (words for the shell) on the same store; true when it
  // succeeded, with its standard output in `out` (when given). Its standard error goes to the test's.
  bool Admin(const std::string& args, std::string* out);
  void Stop();

 private:
  std::string dir_;
  std::string secret_;
  std::string root_id_;
  std::string root_password_;
  std::map<std::string, std::string> credentials_;
  std::string error_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// Random text of `length` characters from `alphabet`, from the system's random device.
std::string RandomText(std::size_t length, const std::string& alphabet);

}  // namespace ludo::testing
