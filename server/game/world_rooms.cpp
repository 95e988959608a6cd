// The room side of the shared state: joining, leaving, the spectator switch and public messages.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "server/game/events.h"
#include "server/game/extension_guard.h"
#include "server/game/world.h"

namespace ludo::game {
namespace {

// Carries the room id as the client sent it, so a refusal can be matched to its request even when
// no such room exists.
Frame SpectatorErrorFrame(RoomId room, std::string text) {
  wire::ServerMessage m;
  m.mutable_spectator_switch_error()->set_room_id(room);
  m.mutable_spectator_switch_error()->set_error_message(std::move(text));
  return MakeFrame(m);
}

}  // namespace

// Checks run from existence through the extension's verdict to password, room limit and free
// places, and the first failure answers the requester and changes nothing. Membership is recorded
// only after the last check.
void World::JoinRoom(UserId id, const wire::JoinRoomRequest& request) {
  User* user = FindUser(id);
  if (!user) return;
  Zone& zone = *user->zone;
  const std::string& name = request.name();
  auto it = zone.rooms.find(name);
  Room* room = it == zone.rooms.end() ? nullptr : FindRoom(it->second);
  if (!room) {
    user->peer->Send(RoomJoinErrorFrame("room " + name + " does not exist"));
    return;
  }
  // The client reads the room's name as the second word of this text.
  if (room->FindMember(id)) {
    user->peer->Send(RoomJoinErrorFrame("room " + name + " already joined"));
    return;
  }
  if (zone.extension) {
    // An empty refusal means the extension agrees. If the call does not complete, a refusal text
    // is filled in, so a failing extension keeps the user out.
    std::string refusal;
    RoomId room_id = room->id;
    if (!GuardExtension(zone.name, "CheckJoin",
                        [&] { refusal = zone.extension->CheckJoin(id, room_id, request.as_spectator()); })) {
      refusal = "room " + name + " cannot be joined now";
    }
    // CheckJoin may have ended the session or removed the room, so both pointers are fetched anew.
    // If either is gone, the request ends without an answer.
    user = FindUser(id);
    room = FindRoom(room_id);
    if (!user || !room) return;
    if (!refusal.empty()) {
      user->peer->Send(RoomJoinErrorFrame(refusal));
      return;
    }
  }
  if (room->password != request.password()) {
    user->peer->Send(RoomJoinErrorFrame("wrong password for room " + name));
    return;
  }
  RoomId leave_id = request.room_to_leave();
  bool leaves_one = leave_id != kNoRoom &&
                    std::find(user->rooms.begin(), user->rooms.end(), leave_id) != user->rooms.end();
  // The room about to be left does not count. With a limit of 3 and 3 rooms joined, naming one of
  // them gives 3 - 1 = 2, which passes; naming none, or a room the user is not in, gives 3 and is
  // refused.
  if (static_cast<std::int64_t>(user->rooms.size()) - (leaves_one ? 1 : 0) >= config_.max_rooms_per_user) {
    user->peer->Send(RoomJoinErrorFrame("too many rooms joined (at most " +
                                        std::to_string(config_.max_rooms_per_user) + ")"));
    return;
  }
  // Players and spectators have separate limits. Counting after CheckJoin matters, since the
  // extension may have filled or freed places during that call.
  if (request.as_spectator() ? room->CountSpectators() >= room->max_spectators
                             : room->CountPlayers() >= room->max_users) {
    user->peer->Send(RoomJoinErrorFrame(request.as_spectator() ? "room " + name + " has no free spectator place"
                                                               : "room " + name + " is full"));
    return;
  }

  // Both sides of the membership are updated together, before the reply is built, so the room
  // given to FillRoom already contains the new member.
  room->members.push_back(Room::Member{id, request.as_spectator()});
  user->rooms.push_back(room->id);
  wire::ServerMessage joined;
  FillRoom(*room, *this, joined.mutable_room_joined()->mutable_room());
  user->peer->Send(MakeFrame(joined));

  wire::ServerMessage entered;
  entered.mutable_user_entered()->set_room_id(room->id);
  FillUser(*user, entered.mutable_user_entered()->mutable_user());
  entered.mutable_user_entered()->set_spectator(request.as_spectator());
  Frame entered_frame = MakeFrame(entered);
  for (const Room::Member& m : room->members) {
    if (m.user != id) SendTo(m.user, entered_frame);
  }
  // Copied because the callback may remove the room, after which `room` must not be read.
  RoomId joined_id = room->id;
  if (zone.extension) {
    GuardExtension(zone.name, "OnUserJoinedRoom", [&] { zone.extension->OnUserJoinedRoom(id, joined_id); });
  }

  // The old room is left only after the new one is joined, so a refused join leaves the user where
  // they were. The callback may already have ended that membership or the session, hence the fresh
  // lookups.
  if (leaves_one && leave_id != joined_id) {
    user = FindUser(id);
    Room* old_room = FindRoom(leave_id);
    if (user && old_room && old_room->FindMember(id)) RemoveFromRoom(*user, *old_room, true, LeaveCause::kLeft);
  }
}

void World::LeaveRoom(UserId id, RoomId room_id) {
  User* user = FindUser(id);
  Room* room = FindRoom(room_id);
  if (!user || !room || !room->FindMember(id)) {
    spdlog::debug("user {}: leave of room {} it is not in, ignored", id, room_id);
    return;
  }
  RemoveFromRoom(*user, *room, true, LeaveCause::kLeft);
}

// `user` and `room` may be destroyed by the extension call, so neither this method after that call
// nor its callers afterwards may use them without a new lookup.
void World::RemoveFromRoom(User& user, Room& room, bool tell_self, LeaveCause cause) {
  Frame left = UserLeftFrame(room, user);
  // The leaver is told directly, then taken off the list before the broadcast, so they get the
  // frame once with `tell_self` and not at all without it.
  if (tell_self) SendTo(user.id, left);
  std::erase_if(room.members, [&](const Room::Member& m) { return m.user == user.id; });
  std::erase(user.rooms, room.id);
  SendToRoom(room, left);
  UserId user_id = user.id;
  RoomId room_id = room.id;
  Zone* zone = room.zone;
  if (zone->extension) {
    GuardExtension(zone->name, "OnUserLeftRoom", [&] { zone->extension->OnUserLeftRoom(user_id, room_id, cause); });
  }
  // The extension may have removed the room or put someone into it, so emptiness is judged on the
  // room's state after the call.
  Room* still = FindRoom(room_id);
  if (still && still->members.empty() && still->remove_when_empty) {
    zone->rooms.erase(still->name);
    rooms_.erase(room_id);
    spdlog::debug("zone {}: room {} removed, empty", zone->name, room_id);
  }
}

void World::SpectatorToPlayer(UserId id, RoomId room_id) {
  User* user = FindUser(id);
  if (!user) return;
  Room* room = FindRoom(room_id);
  const Room::Member* member = room ? room->FindMember(id) : nullptr;
  if (!member) {
    user->peer->Send(SpectatorErrorFrame(room_id, "not in room " + std::to_string(room_id)));
    return;
  }
  // `member` points into the room's list and is read only before anything can change that list.
  if (!member->spectator) {
    user->peer->Send(SpectatorErrorFrame(room_id, "already a player in room " + room->name));
    return;
  }
  // The user still counts as a spectator here, so a free player seat is needed: with 4 seats, 3
  // players pass and 4 do not.
  if (room->CountPlayers() >= room->max_users) {
    user->peer->Send(SpectatorErrorFrame(room_id, "room " + room->name + " is full"));
    return;
  }
  // FindMember gives only const access, so the entry is found again to change it. It keeps its
  // place in the joining order.
  for (Room::Member& m : room->members) {
    if (m.user == id) m.spectator = false;
  }
  wire::ServerMessage out;
  out.mutable_spectator_switched()->set_room_id(room_id);
  out.mutable_spectator_switched()->set_user_id(id);
  SendToRoom(*room, MakeFrame(out));
  if (Zone* zone = room->zone; zone->extension) {
    GuardExtension(zone->name, "OnSpectatorToPlayer", [&] { zone->extension->OnSpectatorToPlayer(id, room_id); });
  }
}

// A sender outside the room gets no error, only a log line. The sender's id and name come from the
// server's own record, so a client cannot speak under another name.
void World::PublicMessage(UserId id, const wire::PublicMessageRequest& request) {
  User* user = FindUser(id);
  Room* room = FindRoom(request.room_id());
  if (!user || !room || !room->FindMember(id)) {
    spdlog::debug("user {}: message for room {} it is not in, dropped", id, request.room_id());
    return;
  }
  wire::ServerMessage out;
  auto* message = out.mutable_public_message();
  message->set_room_id(room->id);
  message->set_sender_id(id);
  message->set_sender_name(user->name);
  message->set_text(request.text());
  *message->mutable_params() = request.params();
  SendToRoom(*room, MakeFrame(out));
}

}  // namespace ludo::game
