// DisconnectionHandler: watches the game-server connection for the scene that carries it.
//
// It listens to SFS::ConnectionToServerLost, checks the connection one frame after it is activated
// and whenever the app comes back from the background, and funnels every finding into one loss
// routine with the reason ("UNKNOWN" when the handler itself finds the connection down). The loss
// routine does nothing today: a lost connection shows no message and loads no scene.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace ludo {

class DisconnectionHandler : public Component {
 public:
  // Starts the loss routine with "UNKNOWN" when the session is not connected; returns whether it is.
  bool Check();
  void OnConnectionLost(const std::string& error);
  // The app's pause notice: a resume (false) checks the connection; going to the background does not.
  void OnApplicationPause(bool paused);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The reaction to a lost connection; ends at once.
  virtual Routine OnConnectionLost_c(std::string error);

 private:
  Routine DelayedCheck();

  EventToken lostToken_ = 0;
  EventToken pauseToken_ = 0;
};

}  // namespace ludo
