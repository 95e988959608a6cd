// The demo league, so that every report of the demo member's portal has rows: a root; the demo
// member "Asha" with a team four levels deep (activated, so level income flows up), one direct member
// that joined but is not active, unused pins from two fund transfers, a paid, a rejected and a
// pending withdrawal, profile and bank details, won, lost and open matches, and answered and open
// help-desk tickets. Every password is generated.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/account/league.h"

namespace ludo::account {

using Credentials = std::vector<std::pair<std::string, std::string>>;

// Seeds the store. Returns the credentials (root_id, root_password, member_id, member_password,
// member_sponsor_id, downline_member_id (a direct member of the demo member), fresh_member_id and
// fresh_member_password (the inactive one)),
// or nullopt when the store already holds the demo league (then nothing changes) or on a failure
// (`error` set).
std::optional<Credentials> SeedDemo(League& league, bool* already_seeded, std::string* error);

}  // namespace ludo::account
