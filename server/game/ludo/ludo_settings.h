// The Ludo zone's settings, read once when the server starts.
//
// Zone keys (zone.NAME.KEY): turn_seconds [25], playcom_after_seconds [30], grace_seconds [20],
// seed_seconds [3] (how long the members' own dice seeds are awaited before the first turn).
// Server-wide keys: ticket_secret_file (required: the secret the account server signs tickets
// with), account_base_url (where finished tables are reported; unset: not reported) and
// report_secret_file (required with account_base_url), record_dir (the folder of the table
// records; made at start when missing; unset: no records). Secret files hold one line.
#pragma once

#include <string>

#include "server/game/extension.h"

namespace ludo::online {

struct LudoSettings {
  int turn_seconds = 25;
  int playcom_after_seconds = 30;
  int grace_seconds = 20;
  int seed_seconds = 3;
  std::string ticket_secret;  // never logged
  std::string account_base_url;
  std::string report_secret;  // never logged
  std::string record_dir;
};

// Reads the settings through `api`. False with `error` naming the key when one is malformed, out of
// range, or a required secret file is missing or empty.
bool LoadLudoSettings(const game::ExtensionApi& api, LudoSettings* out, std::string* error);

}  // namespace ludo::online
