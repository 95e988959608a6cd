/*
 * Brings the connection-lost event and the handler's own checks together in the virtual
 * OnConnectionLost_c, so one override changes the reaction to both. The subscriptions last from
 * OnEnable to OnDisable.
 */
#include "client/realtime/disconnection_handler.h"

#include "client/realtime/sfs.h"
#include "engine/runtime.h"

namespace ludo {

void DisconnectionHandler::OnEnable() {
  lostToken_ = SFS::ConnectionToServerLost.Add([this](const std::string& error) { OnConnectionLost(error); });
  if (Runtime* runtime = Runtime::Current()) {
    pauseToken_ = runtime->onApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); });
  }
  StartRoutine(DelayedCheck(), "DelayedCheck");
}

void DisconnectionHandler::OnDisable() {
  SFS::ConnectionToServerLost.Remove(lostToken_);
  // The runtime is looked up again because it may be gone by now; then only the token is dropped.
  if (Runtime* runtime = Runtime::Current()) runtime->onApplicationPause.Remove(pauseToken_);
  lostToken_ = pauseToken_ = 0;
}

void DisconnectionHandler::OnApplicationPause(bool paused) {
  if (!paused) Check();
}

bool DisconnectionHandler::Check() {
  if (!SFS::connectedToServer) StartRoutine(OnConnectionLost_c("UNKNOWN"), "OnConnectionLost_c");
  return SFS::connectedToServer;
}

void DisconnectionHandler::OnConnectionLost(const std::string& error) {
  StartRoutine(OnConnectionLost_c(error), "OnConnectionLost_c");
}

Routine DisconnectionHandler::DelayedCheck() {
  co_await NextFrame{};
  Check();
}

// The reason is passed by value, so an override that waits still owns its text after the caller
// has returned.
Routine DisconnectionHandler::OnConnectionLost_c(std::string /*error*/) { co_return; }

}  // namespace ludo
