// The lines of a table record (docs/protocol.md, "The table record"), made from what the table
// says happened. Plain logic: TableRecord writes them, ReplayRecord and ludo-verify read them.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/game/ludo/online_table.h"

namespace ludo::online {

// The first line: {"event":"table","id","room","pool","seats","members":[queue order],"colours":[...]}.
nlohmann::json TableLine(const OnlineTable& table, const std::string& id, const std::string& room);

// The line for one notice of `table`, or nullopt for notices the record does not keep (an "Info",
// a turn re-sent to one member). "winner" gives the "order" line.
std::optional<nlohmann::json> RecordLineFor(const OnlineTable& table, const Notice& notice);

// The last line, once the table is over: {"event":"reveal","serverSeed","seeds"}.
nlohmann::json RevealLine(const OnlineTable& table);

}  // namespace ludo::online
