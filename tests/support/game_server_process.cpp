#include "tests/support/game_server_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace ludo::testing {

GameServerProcess::GameServerProcess(const std::string& settings) {
  dir_ = MakeTempFolder("ludo-game-server");
  if (dir_.empty()) {
    ADD_FAILURE() << "no temporary folder for the game server";
    return;
  }
  const std::string config = dir_ + "/game.conf";
  std::ofstream(config) << settings;
  const std::string binary = BinDir() + "/ludo-game-server";
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{binary, "--config", config, "--listen", "127.0.0.1:0"},
                                            ChildProcess::Options{.pipe_stdout = true});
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

void GameServerProcess::Signal(int signal) {
  if (process_) process_->Signal(signal);
}

int GameServerProcess::Wait() { return process_ ? process_->WaitForExit() : -1; }

void GameServerProcess::Kill() {
  if (process_) process_->Kill();
}

}  // namespace ludo::testing
