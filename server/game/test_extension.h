// The "test" extension: a zone extension for trying the realtime stack end to end.
//
// Commands (the answer always carries the request's room):
//   "echo"     answers "echo" with the request's data object unchanged
//   "late"     answers "late" with the request's data object after "delayMs" milliseconds
//              (int, 0 to 10000, 100 when absent)
//   "fail"     answers "fail" with "dbResult" false and "message" "refused on purpose"
//   "burst"    pushes "count" answers "burst" at once (int, 1 to 100, 12 when absent), each with
//              "index" 0, 1, ...
//   "roomcast" sends "roomcast" with the request's data object to every user of the request's room
//   "makeRoom" deals a game room named "name" with "maxUsers" player seats (4 when absent) and
//              answers "makeRoom" with "status" (bool) and "gamename" (the name) or "message"
//   anything else is answered with "dbResult" false and "message" "unknown command"
#pragma once

#include <memory>

#include "server/game/extension.h"

namespace ludo::game {

std::unique_ptr<Extension> MakeTestExtension();

}  // namespace ludo::game
