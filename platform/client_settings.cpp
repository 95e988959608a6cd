/*
 * Lays the configured values over the fields key by key, passing each text field's current value
 * as the fallback, so an absent key leaves its field as it was. The first bad value ends the read
 * with false, and fields assigned before it keep their new values.
 */
#include "platform/client_settings.h"

namespace ludo {

bool ClientSettings::Read(const Settings& settings, std::string* error) {
  accountBaseUrl = settings.GetOr("account_base_url", accountBaseUrl);
  demoAccountBaseUrl = settings.GetOr("demo_account_base_url", demoAccountBaseUrl);
  // A secret given directly wins: with api_secret present, the secret file is not even opened.
  if (auto secret = settings.Get("api_secret")) {
    apiSecret = *secret;
  } else if (auto file = settings.Get("api_secret_file")) {
    auto text = ReadSecretFile(*file);
    if (!text) {
      if (error) *error = "cannot read the API secret file " + *file;
      return false;
    }
    apiSecret = *text;
  }
  gameServerHost = settings.GetOr("game_server_host", gameServerHost);
  if (settings.Get("game_server_port")) {
    auto port = settings.GetInt("game_server_port", error);
    if (!port || *port <= 0 || *port > 65535) {
      // A message already in error is kept; 70000, say, parses but gets this text.
      if (error && error->empty()) *error = "game_server_port must be 1..65535";
      return false;
    }
    gameServerPort = static_cast<int>(*port);
  }
  activationPaymentUrl = settings.GetOr("activation_payment_url", activationPaymentUrl);
  dataFolder = settings.GetOr("data_folder", dataFolder);
  if (settings.Get("table_grace_seconds")) {
    auto grace = settings.GetInt("table_grace_seconds", error);
    if (!grace || *grace < 1 || *grace > 3600) {
      if (error && error->empty()) *error = "table_grace_seconds must be 1..3600";
      return false;
    }
    tableGraceSeconds = static_cast<int>(*grace);
  }
  return true;
}

}  // namespace ludo
