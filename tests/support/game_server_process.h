// GameServerProcess: the real ludo-game-server for one test, started with the given settings file
// text on a free loopback port (listen is forced to 127.0.0.1:0) and waited for until it reports
// the port it listens on. A start that fails is a test failure, and port() stays 0. Its log goes to
// the test's standard error, or to a file that Log() reads. Killed when the test ends, or earlier by
// Kill; Signal and Wait let a test end it its own way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace ludo::testing {

class GameServerProcess {
 public:
  struct Options {
    // Runs the server through this command, the server's own command line following it
    // (e.g. a shell that lowers a limit and execs "$0" "$@").
    std::vector<std::string> launcher;
    bool keep_log = false;  // the log goes to a file for Log() instead of the test's standard error
  };
  explicit GameServerProcess(const std::string& settings) : GameServerProcess(settings, Options{}) {}
  GameServerProcess(const std::string& settings, Options options);
  ~GameServerProcess();
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  int port() const { return port_; }
  // The server's log so far (empty unless kept).
  std::string Log() const;
  bool Running();
  // Sends `signal` to the server.
  void Signal(int signal);
  // Waits for the server to end; its exit code, or 128 + the signal that ended it.
  int Wait();
  // Kills the server at once (SIGKILL) and waits for it to end.
  void Kill();

 private:
  std::string dir_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

}  // namespace ludo::testing
