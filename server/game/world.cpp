/*
 * Builds the zones with their start rooms and extensions, finds users and rooms by id, sends
 * frames to them, and creates and removes rooms. The World's id maps own the users and rooms,
 * while a zone keeps only name-to-id entries, so a room has to enter and leave both maps together.
 * Extension calls can come back into the World and remove things, so code keeps ids across such a
 * call and looks them up again instead of trusting old pointers. Startup takes two passes, first
 * zones and rooms, then the Init calls.
 */
#include "server/game/world.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "server/game/events.h"
#include "server/game/extension_guard.h"
#include "server/game/zone_services.h"

namespace ludo::game {
namespace {

// The extension of a zone whose settings name none: requests are logged and get no answer.
class NoExtension final : public Extension {
 public:
  // Succeeds unconditionally, so a zone set to "none" cannot hold up the start. The name is stored
  // as a string of its own because ZoneName returns only a view.
  bool Init(ExtensionApi& api, std::string*) override {
    zone_ = std::string(api.ZoneName());
    return true;
  }
  void OnRequest(const ExtensionCall& call) override {
    spdlog::debug("zone {} has no extension; request '{}' dropped", zone_, call.cmd);
  }

 private:
  std::string zone_;
};

}  // namespace

// The pointer leads into the members vector, so adding or removing a member can leave it dangling.
// Null means the user is not in the room.
const Room::Member* Room::FindMember(UserId user) const {
  auto it = std::find_if(members.begin(), members.end(), [user](const Member& m) { return m.user == user; });
  return it == members.end() ? nullptr : &*it;
}

int Room::CountPlayers() const {
  return static_cast<int>(std::count_if(members.begin(), members.end(), [](const Member& m) { return !m.spectator; }));
}

// Derived from the other count so that the two always add up: 5 members with 3 players give 5 - 3
// = 2 spectators.
int Room::CountSpectators() const { return static_cast<int>(members.size()) - CountPlayers(); }

World::World(boost::asio::io_context& ioc, const GameConfig& config) : ioc_(ioc), config_(config) {}

World::~World() { Shutdown(); }

// On failure the half-built world is destroyed on return, and its destructor runs Shutdown, which
// also covers zones whose Init had already succeeded. `error` is written unchecked, so it must not
// be null.
std::unique_ptr<World> World::Create(boost::asio::io_context& ioc, const GameConfig& config,
                                     const ExtensionRegistry& registry, std::string* error,
                                     std::unique_ptr<TimerService> timers) {
  std::unique_ptr<World> world(new World(ioc, config));
  world->timers_ = timers ? std::move(timers) : std::make_unique<AsioTimerService>(ioc);
  for (const ZoneConfig& zc : config.zones) {
    if (world->FindZone(zc.name)) {
      *error = "zone " + zc.name + " is listed twice";
      return nullptr;
    }
    auto zone = std::make_unique<Zone>();
    zone->name = zc.name;
    zone->room_max_users = zc.room_max_users;
    zone->room_max_spectators = zc.room_max_spectators;
    if (zc.extension == "none") {
      zone->extension = std::make_unique<NoExtension>();
    } else if (auto it = registry.find(zc.extension); it != registry.end()) {
      zone->extension = it->second();
    } else {
      *error = "zone " + zc.name + " names an unknown extension: " + zc.extension;
      return nullptr;
    }
    zone->services = std::make_unique<ZoneServices>(*world, *zone);
    // Taken before the move. The Zone stays at its heap address when the pointer moves or the
    // vector grows, so this reference and the one held by the services remain valid.
    Zone& z = *zone;
    world->zones_.push_back(std::move(zone));
    for (const std::string& room_name : zc.rooms) {
      RoomSpec spec{room_name, "", zc.room_max_users, zc.room_max_spectators, false, false};
      if (world->CreateRoom(z, spec, error) == kNoRoom) {
        *error = "zone " + zc.name + ": " + *error;
        return nullptr;
      }
    }
  }
  // Init waits until the start rooms of all zones exist, so an extension can look its rooms up at
  // once. `ok` starts out false, so a call that does not complete counts as a failed start.
  for (auto& zone : world->zones_) {
    std::string init_error;
    bool ok = false;
    bool returned = GuardExtension(zone->name, "Init", [&] { ok = zone->extension->Init(*zone->services, &init_error); });
    if (!returned || !ok) {
      *error = "zone " + zone->name + ": " + (init_error.empty() ? "the extension did not start" : init_error);
      return nullptr;
    }
  }
  return world;
}

// Timers are cancelled first because their callbacks may refer to the extension destroyed next. A
// repeated call, such as the destructor's after an explicit one, finds nothing left to cancel or
// destroy.
void World::Shutdown() {
  for (auto& zone : zones_) {
    if (zone->services) zone->services->CancelAllTimers();
    zone->extension.reset();
  }
}

Zone* World::FindZone(std::string_view name) {
  for (auto& zone : zones_) {
    if (zone->name == name) return zone.get();
  }
  return nullptr;
}

User* World::FindUser(UserId id) {
  auto it = users_.find(id);
  return it == users_.end() ? nullptr : it->second.get();
}

const User* World::FindUser(UserId id) const {
  auto it = users_.find(id);
  return it == users_.end() ? nullptr : it->second.get();
}

Room* World::FindRoom(RoomId id) {
  auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second.get();
}

const Room* World::FindRoom(RoomId id) const {
  auto it = rooms_.find(id);
  return it == rooms_.end() ? nullptr : it->second.get();
}

// A user that is gone or has no peer is skipped silently, so callers can pass ids without checking
// them first.
void World::SendTo(UserId id, const Frame& frame) {
  if (User* user = FindUser(id); user && user->peer) user->peer->Send(frame);
}

void World::SendToRoom(const Room& room, const Frame& frame) {
  for (const Room::Member& m : room.members) SendTo(m.user, frame);
}

RoomId World::CreateRoom(Zone& zone, const RoomSpec& spec, std::string* error) {
  if (spec.name.empty() || spec.name.size() > static_cast<std::size_t>(config_.limits.max_name_bytes)) {
    *error = "room name must have 1 to " + std::to_string(config_.limits.max_name_bytes) + " bytes";
    return kNoRoom;
  }
  // Zero spectator places are valid and keep spectators out: JoinRoom then compares 0 >= 0 and
  // refuses.
  if (spec.max_users < 1 || spec.max_spectators < 0) {
    *error = "room " + spec.name + " needs at least one player seat";
    return kNoRoom;
  }
  if (zone.rooms.count(spec.name)) {
    *error = "room " + spec.name + " exists already";
    return kNoRoom;
  }
  auto room = std::make_unique<Room>();
  // Ids count upwards and are not handed out again after a removal, so an old id finds no room
  // instead of a different one.
  room->id = next_room_++;
  room->name = spec.name;
  room->password = spec.password;
  room->zone = &zone;
  room->max_users = spec.max_users;
  room->max_spectators = spec.max_spectators;
  room->is_game = spec.is_game;
  room->remove_when_empty = spec.remove_when_empty;
  RoomId id = room->id;
  zone.rooms.emplace(spec.name, id);
  rooms_.emplace(id, std::move(room));
  spdlog::debug("zone {}: room {} '{}' created", zone.name, id, spec.name);
  return id;
}

// Empties the room through RemoveFromRoom, so members and extension hear of each departure, then
// erases both map entries.
bool World::RemoveRoom(RoomId id) {
  Room* room = FindRoom(id);
  if (!room) return false;
  room->remove_when_empty = false;  // removed here, not again on the last leave
  while (!room->members.empty()) {
    User* user = FindUser(room->members.back().user);
    // An entry whose user no longer exists has nobody to notify. Dropping it here keeps the loop
    // moving towards an empty room.
    if (!user) {
      room->members.pop_back();
      continue;
    }
    RemoveFromRoom(*user, *room, true, LeaveCause::kRoomRemoved);
    room = FindRoom(id);  // the extension may have removed it meanwhile
    if (!room) return true;
  }
  room->zone->rooms.erase(room->name);
  rooms_.erase(id);
  return true;
}

}  // namespace ludo::game
