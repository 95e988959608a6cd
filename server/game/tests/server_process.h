// The real ludo-game-server binary, started for one test on a free loopback port.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the server
// inherits the test's environment.
extern char** environ;

namespace ludo::game::testing {

// Without the variable the path is relative, so the tests must then run from the folder that holds
// build/bin.
inline std::string BinDir() {
  const char* dir = std::getenv("LUDO_BIN_DIR");
  return dir ? dir : "build/bin";
}

// Owns the child and its temporary folder. A pid_ of -1 means there is no child to wait for.
class ServerProcess {
 public:
  // Starts the server with `settings` as its settings file (listen is forced to 127.0.0.1:0).
  explicit ServerProcess(const std::string& settings) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char dir_template[] = "/tmp/ludo-game-test.XXXXXX";
    dir_ = mkdtemp(dir_template);
    std::string config = dir_ + "/game.conf";
    std::ofstream(config) << settings;
    int out[2];
    if (pipe(out) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string binary = BinDir() + "/ludo-game-server";
    std::vector<std::string> args = {binary, "--config", config, "--listen", "127.0.0.1:0"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets sees end of file if the server dies silently,
    // instead of blocking forever.
    close(out[1]);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << binary;
      close(out[0]);
      pid_ = -1;
      return;
    }
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    if (std::fgets(line, sizeof line, f)) {
      std::string text = line;
      auto colon = text.rfind(':');
      if (text.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 1);
    }
    std::fclose(f);
    if (port_ <= 0) ADD_FAILURE() << "the server did not report its port";
  }

  ~ServerProcess() {
    // Skipped when the test has already called Wait, which resets pid_.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  int port() const { return port_; }
  void Signal(int signal) { kill(pid_, signal); }

  // Waits for the process to end; returns its exit status, or 128 + signal.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A server ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace ludo::game::testing
