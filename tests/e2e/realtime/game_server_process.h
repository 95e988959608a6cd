// GameServerProcess: the real ludo-game-server, started for one test on a free loopback port with
// the zones "LudoGame" (room "Table1") and "BasicExamples" (rooms "The Lobby" and "Table2"), both
// with the test extension, and
// killed when the test ends (or earlier, by Kill).
#pragma once

#include <sys/types.h>

#include <string>

namespace ludo::testing {

class GameServerProcess {
 public:
  // Starts the server and waits until it reports the port it listens on; port() is 0 on failure.
  GameServerProcess();
  ~GameServerProcess();
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  int port() const { return port_; }
  // Kills the server at once (SIGKILL) and waits for it to end.
  void Kill();

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace ludo::testing
