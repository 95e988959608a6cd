// The server's one boundary around extension code: an exception that escapes an extension callback
// or timer is logged here and goes no further, so a fault in game logic never stops the server.
#pragma once

#include <exception>
#include <string_view>

#include <spdlog/spdlog.h>

namespace ludo::game {

// Runs `fn`; true when it returned, false when it threw (logged with the zone and `what`).
template <class Fn>
bool GuardExtension(std::string_view zone, const char* what, Fn&& fn) noexcept {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    spdlog::error("zone {}: the extension failed in {}: {}", zone, what, e.what());
  } catch (...) {
    spdlog::error("zone {}: the extension failed in {}: unknown exception", zone, what);
  }
  return false;
}

}  // namespace ludo::game
