// The demo league: a root, three levels of activated members with level income, unused pins, a
// withdrawal, a game and help-desk tickets. Every password is generated.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/account/league.h"

namespace ludo::account {

using Credentials = std::vector<std::pair<std::string, std::string>>;

// Seeds the store. Returns the credentials (root_id, root_password, member_id, member_password, ...),
// or nullopt when the store already holds the demo league (then nothing changes) or on a failure
// (`error` set).
std::optional<Credentials> SeedDemo(League& league, bool* already_seeded, std::string* error);

}  // namespace ludo::account
