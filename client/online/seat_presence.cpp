/*
 * Listens to the room's member updates only while enabled, and on each one compares the name on
 * every complete mark with the names in the room to show or hide its away object.
 */
#include "client/online/seat_presence.h"

#include <algorithm>

#include "client/match/player.h"
#include "client/match/user_data.h"
#include "client/online/running_table.h"
#include "client/realtime/zone_manager.h"
#include "engine/game_object.h"

namespace ludo {

void SeatPresence::OnEnable() {
  players_ = SFS::RoomPlayersUpdated.Add([this](const SFS::Room& room) { OnRoomPlayersUpdated(room); });
}

void SeatPresence::OnDisable() {
  SFS::RoomPlayersUpdated.Remove(players_);
  players_ = 0;
}

void SeatPresence::OnRoomPlayersUpdated(const SFS::Room& room) {
  if (!room || room->name != ZoneManager::gameRoom) return;
  // Once the table is over, members leave its room for good: nobody is away any more.
  const bool playing = RunningTable::running();
  for (const Mark& mark : marks) {
    if (!mark.seat || !mark.away) continue;
    const std::string& name = mark.seat->username();
    const bool here = std::any_of(room->members.begin(), room->members.end(),
                                  [&](const RealtimeRoom::Member& m) { return m.name == name; });
    // Set on each update, not only on a change, so a returning member's mark is cleared by the
    // same line. An unoccupied seat has an empty name and stays unmarked.
    mark.away->SetActive(playing && !name.empty() && name != UserData::username && !here);
  }
}

}  // namespace ludo
