// The client's settings, fixed at start: where the account servers and the game server are, the
// shared API secret, the activation payment page and the data folder.
//
// Read from the client's settings file (--config), every value overridable by LUDO_CLIENT_<KEY>, and
// by command-line flags. The API secret has no built-in value: without one, account requests are sent
// without a usable secret and the server refuses them.
#pragma once

#include <string>

#include "common/settings.h"

namespace ludo {

struct ClientSettings {
  std::string accountBaseUrl;          // key account_base_url, e.g. http://127.0.0.1:8080
  std::string demoAccountBaseUrl;      // key demo_account_base_url
  std::string apiSecret;               // key api_secret, or api_secret_file naming a file that holds it
  std::string gameServerHost = "127.0.0.1";  // key game_server_host
  int gameServerPort = 9933;           // key game_server_port
  std::string activationPaymentUrl;    // key activation_payment_url
  std::string dataFolder;              // key data_folder; empty: the platform's default
  // How long the game server keeps the seat of a member whose connection dropped, in seconds: how
  // long the client tries to come back to its table (key table_grace_seconds; the server's default,
  // zone.LudoGame.grace_seconds, is 20; set both alike).
  int tableGraceSeconds = 20;

  // Fills the fields from `settings`; returns false with `error` set for a malformed value.
  bool Read(const Settings& settings, std::string* error);
};

}  // namespace ludo
