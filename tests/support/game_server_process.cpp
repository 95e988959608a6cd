/*
 * Starts the server from a temporary folder and blocks in the constructor until it has printed its
 * port. Every way the start can fail records a test failure and leaves port_ at 0, so tests check
 * the port before they connect. The other methods forward to the child process, and the destructor
 * ends that process before it removes the folder.
 */
#include "tests/support/game_server_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace ludo::testing {

GameServerProcess::GameServerProcess(const std::string& settings, Options options) {
  dir_ = MakeTempFolder("ludo-game-server");
  if (dir_.empty()) {
    ADD_FAILURE() << "no temporary folder for the game server";
    return;
  }
  const std::string config = dir_ + "/game.conf";
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the server starts.
  std::ofstream(config) << settings;
  const std::string binary = BinDir() + "/ludo-game-server";
  std::vector<std::string> argv = options.launcher;
  argv.insert(argv.end(), {binary, "--config", config, "--listen", "127.0.0.1:0"});
  ChildProcess::Options run{.pipe_stdout = true};
  if (options.keep_log) run.stderr_file = dir_ + "/server.log";
  process_ = std::make_unique<ChildProcess>(std::move(argv), std::move(run));
  if (!process_->started()) {
    ADD_FAILURE() << "cannot start " << binary;
    return;
  }
  // The server prints "listening on HOST:PORT" once it accepts connections, and nothing else there.
  if (std::optional<std::string> line = process_->ReadLine()) {
    const auto colon = line->rfind(':');
    if (line->rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::atoi(line->c_str() + colon + 1);
  }
  process_->ClosePipe();
  if (port_ <= 0) {
    port_ = 0;
    ADD_FAILURE() << "the game server did not report its port";
  }
}

GameServerProcess::~GameServerProcess() {
  process_.reset();  // kills a server still running
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string GameServerProcess::Log() const {
  // Without keep_log there is no such file, and reading the unopened stream gives an empty string.
  std::ifstream in(dir_ + "/server.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameServerProcess::Running() { return process_ && process_->Running(); }

void GameServerProcess::Signal(int signal) {
  if (process_) process_->Signal(signal);
}

// process_ is null when the constructor found no temporary folder; -1 then stands for an exit
// code.
int GameServerProcess::Wait() { return process_ ? process_->WaitForExit() : -1; }

void GameServerProcess::Kill() {
  if (process_) process_->Kill();
}

}  // namespace ludo::testing
