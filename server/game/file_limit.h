// The process's open-file limit: every connection holds a descriptor, so the server raises its soft
// limit to the hard one at start instead of running out at the system's small default.
#pragma once

#include <cstdint>

namespace ludo::game {

// Raises the soft limit on open files to the hard limit and logs the limit it runs with.
// Returns that limit (0 when it cannot be read).
std::uint64_t RaiseOpenFileLimit();

}  // namespace ludo::game
