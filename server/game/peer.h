// A connected client as the shared state sees it: a place to queue frames, and a way to drop it.
//
// Both calls return at once and never call back into the caller: a peer that must close (its queue
// overflowed, it was kicked) does so later, on its own executor.
#pragma once

#include <string>

#include "server/game/ids.h"

namespace ludo::game {

class Peer {
 public:
  virtual ~Peer() = default;

  // Queues one frame for sending. A peer whose queue is already over its bound drops its connection
  // instead (the slow reader loses, nobody else waits).
  virtual void Send(Frame frame) = 0;

  // Closes the connection with a policy-violation close frame carrying `reason`.
  virtual void Kick(std::string reason) = 0;
};

}  // namespace ludo::game
