/*
 * Runs one server process for the lifetime of the object. The constructor writes the settings to a
 * fresh temporary directory, spawns the binary with its standard output on a pipe, and blocks on
 * the first line to learn the port. An early return leaves port_ at 0, which is how callers see a
 * failure. The destructor kills and reaps the child before it deletes the directory the child was
 * given.
 */
#include "tests/e2e/realtime/game_server_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace ludo::testing {
namespace {

constexpr char kSettings[] =
    "zones = LudoGame, BasicExamples\n"
    "zone.LudoGame.extension = test\n"
    "zone.LudoGame.rooms = Table1\n"
    "zone.BasicExamples.extension = test\n"
    "zone.BasicExamples.rooms = The Lobby, Table2\n"
    "log_level = warn\n";

std::string BinDir() {
  const char* dir = std::getenv("LUDO_BIN_DIR");
  return dir ? dir : "build/bin";
}

}  // namespace

GameServerProcess::GameServerProcess() {
  char dir_template[] = "/tmp/ludo-sfs-e2e.XXXXXX";
  if (!mkdtemp(dir_template)) return;
  dir_ = dir_template;
  const std::string config = dir_ + "/game.conf";
  std::ofstream(config) << kSettings;

  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string binary = BinDir() + "/ludo-game-server";
  std::vector<std::string> args = {binary, "--config", config, "--listen", "127.0.0.1:0"};
  std::vector<char*> argv;
  // argv borrows the characters of args, so args must not change before the spawn call returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end still open, fgets would never see end of file if the server died
  // before printing.
  close(out[1]);
  if (rc != 0) {
    pid_ = -1;
    close(out[0]);
    return;
  }
  // The server prints "listening on HOST:PORT" once it accepts connections.
  FILE* f = fdopen(out[0], "r");
  char line[256] = {};
  if (std::fgets(line, sizeof line, f)) {
    const std::string text = line;
    const auto colon = text.rfind(':');
    if (text.rfind("listening on ", 0) == 0 && colon != std::string::npos) {
      port_ = std::atoi(text.c_str() + colon + 1);
    }
  }
  std::fclose(f);
}

GameServerProcess::~GameServerProcess() {
  Kill();
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void GameServerProcess::Kill() {
  // kill on 0 or -1 would signal whole groups of processes. As pid_ ends at -1, a second call does
  // nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace ludo::testing
