// The Ludo zone's extension: checked logins, matchmaking, and the tables it deals, driven through
// `OnlineTable` (the decisions) and the server's `ExtensionApi` (rooms, users, timers, sending).
// docs/protocol.md ("The Ludo zone") is the description of what it accepts and sends.
//
// Faults: an exception from a table's logic closes that table (its members get no result, the
// room is removed) with a log line; the other tables and the server go on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "rules/dice.h"
#include "server/game/extension.h"
#include "common/fair_dice.h"
#include "server/game/ludo/ludo_settings.h"
#include "server/game/ludo/online_table.h"
#include "server/game/ludo/table_report.h"

namespace ludo::online {

// What the extension uses from outside; every field has a working default.
struct LudoDependencies {
  // Makes the table reporter. Default: an HttpTableReporter when account_base_url is set, else none.
  std::function<std::unique_ptr<TableReporter>(const LudoSettings&)> make_reporter;
  // The server's random source (the first turn of a table). Default: CryptoDice.
  std::unique_ptr<rules::Dice> dice;
  // Each table's secret server seed. Default: fair::NewSeed.
  std::function<fair::Seed()> new_seed;
  // Each table's throw values. Default: FairThrows (the only source a real server uses).
  ThrowSourceFactory throws;
  // Unix seconds, for ticket expiry. Default: the system clock.
  std::function<std::int64_t()> now_seconds;
};

std::unique_ptr<game::Extension> MakeLudoExtension(LudoDependencies deps = {});

}  // namespace ludo::online
