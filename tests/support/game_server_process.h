// GameServerProcess: the real ludo-game-server for one test, started with the given settings file
// text on a free loopback port (listen is forced to 127.0.0.1:0) and waited for until it reports
// the port it listens on. A start that fails is a test failure, and port() stays 0. Its log goes to
// the test's standard error. Killed when the test ends, or earlier by Kill; Signal and Wait let a
// test end it its own way.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace ludo::testing {

class GameServerProcess {
 public:
  explicit GameServerProcess(const std::string& settings);
  ~GameServerProcess();
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  int port() const { return port_; }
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
