// The dispatch of client requests: one plain handler function per request kind, found in a table.
//
// `Dispatch` runs the handler of a decoded, checked request for one connection. It returns "" when
// the request was handled (business refusals included: they are answered as error events), or the
// reason to close the connection with when the request is not allowed in the connection's state
// ("not logged in").
#pragma once

#include <string>

#include "proto/realtime.pb.h"
#include "server/game/ids.h"
#include "server/game/peer.h"
#include "server/game/world.h"

namespace ludo::game {

// One connection's view while its request runs.
struct Connection {
  World& world;
  Peer& peer;
  UserId user = kNoUser;  // the logged-in user, 0 before login
};

struct RequestHandler {
  wire::ClientMessage::BodyCase body;
  const char* name;  // for logs
  bool needs_login;
  void (*handle)(Connection& connection, const wire::ClientMessage& message);
};

// The handler of a request kind, or nullptr.
const RequestHandler* FindHandler(wire::ClientMessage::BodyCase body);

std::string Dispatch(Connection& connection, const wire::ClientMessage& message);

}  // namespace ludo::game
