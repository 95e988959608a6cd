#include <utility>  // before any Asio header (Boost 1.74 needs it)

#include "client/realtime/sfs_default_client.h"
#include "platform/ws/ws_realtime_client.h"

namespace ludo {

std::unique_ptr<RealtimeClient> NewDefaultRealtimeClient() {
  return std::make_unique<ws::WsRealtimeClient>();
}

}  // namespace ludo
