// MonoSFSRoom: scene-configured room control: joins the room named in the scene design and leaves
// the room it joined.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "platform/realtime_client.h"

namespace ludo {

class MonoSFSRoom : public Component {
 public:
  MonoSFSRoom() = default;
  ~MonoSFSRoom() override { *alive_ = false; }

  std::string roomName;
  std::optional<RealtimeRoom> room;  // the room joined through this component

  void JoinRoom();
  // Leaves `room`; before a join through this component it only logs "Null Leave room request".
  void LeaveRoom();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ludo
