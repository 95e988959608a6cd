/*
 * Reads the soft and hard open-file limits, sets the soft one to the hard one, and carries on with
 * the old value when the system refuses.
 */
#include "server/game/file_limit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace ludo::game {

std::uint64_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    spdlog::warn("cannot read the open-file limit: {}", std::strerror(errno));
    return 0;
  }
  const rlim_t before = limit.rlim_cur;
  if (limit.rlim_cur != limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
      spdlog::warn("cannot raise the open-file limit from {}: {}", before, std::strerror(errno));
      // The struct already holds the wanted value, so the old one is put back to make the log and
      // the result show the limit in force.
      limit.rlim_cur = before;
    }
  }
  spdlog::info("open-file limit {} (was {})", static_cast<std::uint64_t>(limit.rlim_cur),
               static_cast<std::uint64_t>(before));
  return limit.rlim_cur;
}

}  // namespace ludo::game
