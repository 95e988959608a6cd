// MatchBegin: the match-begin request that must allow an online match before a table is sought.
//
// A query post to GameURL.gameBegin + "?username=<account id>" with the API secret and the member's
// session token. The answer is read onto LoadGameLogin: `success` exactly "true" hands `pool` (empty
// included), and the game-server `ticket`, to `onPool`; any other answer shows `message` as a toast; an unreadable answer (a failed
// transfer's empty body, an error page) shows the JSON reader's description. The transfer outcome
// itself is not looked at. Only a success calls `onPool`.
//
// The routine belongs to the screen that starts it (the table setup): Send() restarts it there by
// name, so only the newest answer is applied, and it stops with its host.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace ludo {

class MatchBegin {
 public:
  // The match-begin answer (PlayerLocalPreference.LoadGameLogin).
  struct LoadGameLogin {
    std::string success;
    std::string message;
    std::string pool;
    std::string ticket;  // the game server's login for this member and pool; kept in memory only
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
      v("pool", pool);
      v("ticket", ticket);
    }
  };

  using PoolCallback = std::function<void(const std::string& pool)>;
  // The pool and the game-server ticket of an allowed match ("" when the answer has none).
  using AllowedCallback = std::function<void(const std::string& pool, const std::string& ticket)>;
  static constexpr const char* kRoutineName = "GameBegin";

  // Stops `host`'s earlier match-begin routine and starts a new one for `username`.
  static RoutineHandle Send(Component& host, std::string username, PoolCallback onPool);
  static RoutineHandle Send(Component& host, std::string username, AllowedCallback onAllowed);
  // The routine itself, for a host that starts it its own way.
  static Routine Run(std::string username, AllowedCallback onAllowed);
};

}  // namespace ludo
