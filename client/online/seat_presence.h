// SeatPresence: marks the seats of members who are away from the table's room (their connection
// dropped and they have not come back yet), from the room's member list each time it changes. The
// member's own seat is never marked; a seat nobody sits at shows no mark; after the table is over
// (members then leave its room for good) no seat is marked.
#pragma once

#include <vector>

#include "client/realtime/sfs.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class GameObject;
class Player;

class SeatPresence : public Component {
 public:
  struct Mark {
    Player* seat = nullptr;
    GameObject* away = nullptr;  // shown while the seat's member is not in the room
  };
  std::vector<Mark> marks;

  void OnRoomPlayersUpdated(const SFS::Room& room);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken players_ = 0;
};

}  // namespace ludo
