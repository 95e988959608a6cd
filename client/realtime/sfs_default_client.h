// The realtime client the session uses unless a test installs another factory: the WebSocket client.
#pragma once

#include <memory>

#include "platform/realtime_client.h"

namespace ludo {

std::unique_ptr<RealtimeClient> NewDefaultRealtimeClient();

}  // namespace ludo
