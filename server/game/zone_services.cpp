/*
 * Gives one zone's extension its access to the World, limited to the users and rooms of that zone.
 * User and room ids are shared by the whole server, so calls that take one pass through ZoneUser
 * or ZoneRoom, which treat an id from another zone as absent. Results are mostly info structs
 * built on request, and changes are handed on to the World. Timers are tracked here by the zone's
 * own ids, so they can be cancelled together before the extension is destroyed.
 */
#include "server/game/zone_services.h"

#include "server/game/events.h"
#include "server/game/extension_guard.h"

namespace ludo::game {
namespace {

UserInfo ToInfo(const User& user) { return UserInfo{user.id, user.name, user.rooms}; }

// Splits the single member list in two; within each, users stay in joining order.
RoomInfo ToInfo(const Room& room) {
  RoomInfo info{room.id, room.name, room.is_game, room.max_users, room.max_spectators, {}, {}};
  for (const Room::Member& m : room.members) {
    (m.spectator ? info.spectators : info.players).push_back(m.user);
  }
  return info;
}

}  // namespace

ZoneServices::ZoneServices(World& world, Zone& zone) : world_(world), zone_(zone) {}

// Needs the timer service to be alive still. World declares timers_ before zones_, and members are
// destroyed in reverse order, so it is.
ZoneServices::~ZoneServices() { CancelAllTimers(); }

std::string_view ZoneServices::ZoneName() const { return zone_.name; }

// Puts the zone's prefix before the key: zone "lobby" and key "speed" read "zone.lobby.speed".
std::optional<std::string> ZoneServices::ZoneSetting(std::string_view key) const {
  return world_.config().settings.Get("zone." + zone_.name + "." + std::string(key));
}

std::optional<std::string> ZoneServices::ServerSetting(std::string_view key) const {
  return world_.config().settings.Get(key);
}

const User* ZoneServices::ZoneUser(UserId id) const {
  const User* user = world_.FindUser(id);
  return user && user->zone == &zone_ ? user : nullptr;
}

const Room* ZoneServices::ZoneRoom(RoomId id) const {
  const Room* room = world_.FindRoom(id);
  return room && room->zone == &zone_ ? room : nullptr;
}

void ZoneServices::Send(UserId to, std::string_view cmd, const DataObject& params, RoomId room) {
  if (!ZoneUser(to)) return;
  world_.SendTo(to, ExtensionFrame(cmd, params, room));
}

void ZoneServices::SendToRoom(RoomId id, std::string_view cmd, const DataObject& params) {
  const Room* room = ZoneRoom(id);
  if (!room) return;
  world_.SendToRoom(*room, ExtensionFrame(cmd, params, id));
}

RoomId ZoneServices::CreateRoom(const RoomSpec& spec, std::string* error) {
  return world_.CreateRoom(zone_, spec, error);
}

// The zone check comes first, so a foreign room gives false and is left alone.
bool ZoneServices::RemoveRoom(RoomId room) { return ZoneRoom(room) && world_.RemoveRoom(room); }

std::optional<UserInfo> ZoneServices::FindUser(UserId id) const {
  const User* user = ZoneUser(id);
  if (!user) return std::nullopt;
  return ToInfo(*user);
}

std::optional<UserInfo> ZoneServices::FindUserByName(std::string_view name) const {
  auto it = zone_.users.find(name);
  if (it == zone_.users.end()) return std::nullopt;
  return FindUser(it->second);
}

std::optional<RoomInfo> ZoneServices::FindRoom(RoomId id) const {
  const Room* room = ZoneRoom(id);
  if (!room) return std::nullopt;
  return ToInfo(*room);
}

std::optional<RoomInfo> ZoneServices::FindRoomByName(std::string_view name) const {
  auto it = zone_.rooms.find(name);
  if (it == zone_.rooms.end()) return std::nullopt;
  return FindRoom(it->second);
}

// Points at the stored value, not a copy, so it must not be kept beyond a change of the variables
// or the end of the session.
const DataValue* ZoneServices::UserVariable(UserId id, std::string_view name) const {
  const User* user = ZoneUser(id);
  return user ? user->variables.Find(name) : nullptr;
}

// The returned id is the key in timers_, separate from the handle of the timer service, which only
// this class uses.
TimerId ZoneServices::StartTimer(std::chrono::milliseconds delay, std::function<void()> fn) {
  TimerId id = next_timer_++;
  timers_[id] = world_.timers().Schedule(delay, [this, id, fn = std::move(fn)] {
    // The entry is erased before `fn` runs, so cancelling the timer from within its own callback
    // returns false. A timer that fires although its entry is gone does nothing.
    if (timers_.erase(id) == 0) return;
    GuardExtension(zone_.name, "a timer", fn);
  });
  return id;
}

bool ZoneServices::CancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  world_.timers().Cancel(it->second);
  timers_.erase(it);
  return true;
}

void ZoneServices::CancelAllTimers() {
  for (auto& [id, handle] : timers_) world_.timers().Cancel(handle);
  timers_.clear();
}

void ZoneServices::Kick(UserId id, std::string reason) {
  const User* user = ZoneUser(id);
  if (user && user->peer) user->peer->Kick(std::move(reason));
}

// Goes through the ordinary join, so CheckJoin, password and capacity rules apply, and the user
// gets the same answers as for a request of their own. This method reports no result to the
// extension.
void ZoneServices::JoinUserToRoom(UserId id, RoomId room, bool as_spectator) {
  auto info = FindRoom(room);
  if (!ZoneUser(id) || !info) return;
  wire::JoinRoomRequest request;
  request.set_name(info->name);
  request.set_as_spectator(as_spectator);
  world_.JoinRoom(id, request);
}

}  // namespace ludo::game
