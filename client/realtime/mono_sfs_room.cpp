/*
 * Joins by name and keeps the room the callback delivers, which LeaveRoom later hands on.
 */
#include "client/realtime/mono_sfs_room.h"

#include "client/realtime/sfs.h"

namespace ludo {

void MonoSFSRoom::JoinRoom() {
  SFS::JoinRoom(roomName, [this, alive = alive_](const RealtimeRoom& joined) {
    if (*alive) room = joined;
  });
}

void MonoSFSRoom::LeaveRoom() { SFS::LeaveRoom(room); }

}  // namespace ludo
