// PendingExtensionRequest: one extension request that waits for its answer, with its callbacks and
// the handle of its time-out routine.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "base/data_object.h"
#include "platform/realtime_client.h"

namespace ludo {

using ExtensionSuccess = std::function<void(const DataObject&, const std::optional<RealtimeRoom>&)>;
using FailureCallback = std::function<void(const std::string&)>;

struct PendingExtensionRequest {
  std::string _cmd;                     // command name sent
  DataObject _parameters;               // payload sent
  std::optional<RealtimeRoom> _room;    // room the request went to, none for the zone
  ExtensionSuccess _sucessCallback;     // called with the answer
  FailureCallback _failureCallback;     // called with the failure text
  RoutineHandle timeoutCr;              // the time-out routine, stopped when the answer comes

  // Whether an answer (or a time-out) for `cmd` in `room` concerns this request: the same command,
  // and either both without room or both with rooms of the same id.
  bool Matches(const std::string& cmd, const std::optional<RealtimeRoom>& room) const {
    if (_cmd != cmd || _room.has_value() != room.has_value()) return false;
    return !room || _room->id == room->id;
  }
};

}  // namespace ludo
