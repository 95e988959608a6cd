// MonoSFSConnection: scene-configured connection control. Its operations take no arguments so that
// buttons can call them; the user name and zone are fields set in the scene design. At app quit,
// when it has connected or logged in itself, it leaves the current room, logs out and disconnects.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class MonoSFSConnection : public Component {
 public:
  MonoSFSConnection() = default;
  ~MonoSFSConnection() override { *alive_ = false; }

  std::string username;
  std::string zone;
  bool connected = false;  // set after a successful connect or login; never cleared

  void Connect();
  void Dosconnect();
  void Login();
  void Logout();
  void Switch();
  // The app's quit notice.
  void OnApplicationQuit();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Callbacks outlive a scene; they only touch this component while it exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  EventToken quitToken_ = 0;
};

}  // namespace ludo
