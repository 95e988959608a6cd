// MatchBegin: the match-begin request that must allow an online match before a table is sought.
//
// A query post to GameURL.gameBegin + "?username=<account id>" with the API secret and the member's
// session token. The answer is read onto LoadGameLogin: `success` exactly "true" hands `pool` (empty
// included) to `onPool`; any other answer shows `message` as a toast; an unreadable answer (a failed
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
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
      v("pool", pool);
    }
  };

  using PoolCallback = std::function<void(const std::string& pool)>;
  static constexpr const char* kRoutineName = "GameBegin";

  // Stops `host`'s earlier match-begin routine and starts a new one for `username`.
  static RoutineHandle Send(Component& host, std::string username, PoolCallback onPool);
  // The routine itself, for a host that starts it its own way.
  static Routine Run(std::string username, PoolCallback onPool);
};

}  // namespace ludo
