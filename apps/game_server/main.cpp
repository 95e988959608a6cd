// ludo-game-server: the realtime game server (zones, rooms, users, user variables, public messages,
// extension commands) on WebSocket, port 9933 unless the settings say otherwise.
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>
#include <google/protobuf/stubs/logging.h>
#include <spdlog/spdlog.h>

#include "common/settings.h"
#include "server/common/logging.h"
#include "server/game/file_limit.h"
#include "server/game/game_config.h"
#include "server/game/game_server.h"
#include "server/game/ludo/ludo_extension.h"
#include "server/game/test_extension.h"

int main(int argc, char** argv) {
  CLI::App app{"ludo-game-server: the realtime game server of the Ludo league"};
  std::string config_file;
  std::string listen;
  app.add_option("--config", config_file, "settings file (key = value lines); LUDO_GAME_* variables override it");
  app.add_option("--listen", listen, "HOST:PORT to listen on (default 0.0.0.0:9933)");
  CLI11_PARSE(app, argc, argv);

  ludo::Settings settings("LUDO_GAME_");
  std::string error;
  if (!config_file.empty() && !settings.LoadFile(config_file, &error)) {
    std::cerr << "ludo-game-server: " << error << "\n";
    return 2;
  }
  if (!listen.empty()) settings.Set("listen", listen);
  ludo::game::GameConfig config;
  if (!ludo::game::LoadGameConfig(settings, &config, &error)) {
    std::cerr << "ludo-game-server: " << error << "\n";
    return 2;
  }
  ludo::server::InitLogging("game", config.log_level);
  google::protobuf::SetLogHandler(nullptr);  // a refused frame is reported by us, once
  ludo::game::RaiseOpenFileLimit();

  ludo::game::ExtensionRegistry extensions{
      {"test", ludo::game::MakeTestExtension},
      {"ludo", [] { return ludo::online::MakeLudoExtension(); }},
  };
  auto server = ludo::game::GameServer::Create(config, extensions, &error);
  if (!server) {
    spdlog::error("{}", error);
    return 1;
  }
  server->HandleSignals();
  // Tests and scripts read the bound port from this line.
  std::printf("listening on %s:%u\n", config.host.c_str(), static_cast<unsigned>(server->port()));
  std::fflush(stdout);
  spdlog::info("listening on {}:{}, {} zones", config.host, server->port(), config.zones.size());
  server->Run();
  spdlog::info("stopped");
  return 0;
}
