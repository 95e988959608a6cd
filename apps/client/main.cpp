// ludo-client: the member's app in a window, or headless for tests, bots and load generators.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "apps/client/client_loop.h"
#include "apps/client/desktop_platform.h"
#include "client/account/result_report.h"
#include "client/match/user_data.h"
#include "client/online/online_play.h"
#include "client/realtime/sfs.h"
#include "common/settings.h"
#include "platform/client_settings.h"
#include "platform/services.h"

// Settings and script are checked first and end the run with 2, before any platform service is
// created. The hooks and services are then installed, the loop runs, and the teardown goes in
// reverse.
int main(int argc, char** argv) {
  CLI::App app{"ludo-client: the Ludo league's member app"};
  std::string config;
  bool headless = false;
  bool realtime = false;
  std::string drive;
  std::string account_url, demo_account_url, secret_file, game_host;
  int game_port = 0;
  app.add_option("--config", config, "settings file (key = value lines; LUDO_CLIENT_<KEY> overrides)");
  app.add_flag("--headless", headless, "run the screens without a window, frames as fast as the CPU allows");
  app.add_flag("--realtime", realtime, "headless: pace frames by the wall clock, as the window does");
  app.add_option("--drive", drive, "run an automation script (see docs/automation.md) and exit");
  app.add_option("--account-url", account_url, "the account server's base URL (account_base_url)");
  app.add_option("--demo-account-url", demo_account_url, "the demo account server's base URL");
  app.add_option("--secret-file", secret_file, "a file holding the API secret (api_secret_file)");
  app.add_option("--game-host", game_host, "the game server's address (game_server_host)");
  app.add_option("--game-port", game_port, "the game server's port (game_server_port)");
  // On --help or a command line that does not parse, this macro returns from main with CLI11's own
  // exit code.
  CLI11_PARSE(app, argc, argv);

  ludo::Settings settings("LUDO_CLIENT_");
  std::string error;
  if (!config.empty() && !settings.LoadFile(config, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  // Set after the file is loaded and before client.Read, so the options can replace the file's
  // values.
  if (!account_url.empty()) settings.Set("account_base_url", account_url);
  if (!demo_account_url.empty()) settings.Set("demo_account_base_url", demo_account_url);
  if (!secret_file.empty()) settings.Set("api_secret_file", secret_file);
  if (!game_host.empty()) settings.Set("game_server_host", game_host);
  // 0 means the option was not given, so the configured port stays.
  if (game_port > 0) settings.Set("game_server_port", std::to_string(game_port));
  ludo::ClientSettings client;
  if (!client.Read(settings, &error)) {
    std::cerr << error << "\n";
    return 2;
  }

  ludo::LoopOptions options;
  options.headless = headless;
  options.realtime = realtime;
  if (!drive.empty()) {
    std::ifstream in(drive);
    if (!in) {
      std::cerr << "cannot read the script " << drive << "\n";
      return 2;
    }
    std::stringstream text;
    // Reads the whole file. An empty one leaves options.script empty, which the loop takes as no
    // script at all.
    text << in.rdbuf();
    options.script = text.str();
    options.script_name = drive;
  }

  // Every screen's copy of the API secret comes from this one setting.
  ludo::UserData::secretKey = client.apiSecret;
  // Match results reach the account server through the account layer.
  ludo::InstallResultReport();
  // Online tables: the table setup's matchmaking and the result screen's game-server side.
  ludo::InstallOnlinePlay();
  // Must outlive its installed services, because Services holds only pointers into it.
  ludo::DesktopPlatform platform(client, /*with_sound=*/!headless);
  // Has to come before RunClient, whose frames poll the HTTP client found through Services.
  ludo::Services::Install(platform.services());
  int code = ludo::RunClient(options);
  ludo::SFS::ResetState();  // the connection closes before the platform goes
  // Replaces the pointers with empty ones before `platform` is destroyed at the return, so the
  // static entry points are not left with dangling services.
  ludo::Services::Install({});
  return code;
}
