// The game server's shared state: zones, rooms and users, and every operation on them.
//
// One `World` per server, used on one thread only (no locks): the network thread, or with several
// network threads the world's own thread (game_server.h). Requests of a
// connection arrive here already decoded and checked against the protocol limits; the World applies
// them, queues the resulting events on the peers concerned (never waiting for any of them) and calls
// the zone's extension. Business refusals (a full room, a taken name) go back to the requester as
// error events; they never close a connection.
//
// Who hears what:
//   login, logout             the requester only
//   room joined / join error  the requester; the room's other users get "user entered"
//   user left                 everyone in the room, the leaver included
//   spectator switched        everyone in the room; a refusal only the requester
//   user variables            every other user sharing a room with the owner, once; never the owner
//   public message            everyone in the room, the sender included
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "base/data_object.h"
#include "proto/realtime.pb.h"
#include "server/game/extension.h"
#include "server/game/game_config.h"
#include "server/game/ids.h"
#include "server/game/peer.h"
#include "server/game/timer_service.h"

namespace ludo::game {

class ZoneServices;

struct Zone {
  std::string name;
  std::unique_ptr<ZoneServices> services;
  std::unique_ptr<Extension> extension;
  std::map<std::string, UserId, std::less<>> users;
  std::map<std::string, RoomId, std::less<>> rooms;
  int room_max_users = 20;
  int room_max_spectators = 20;
};

struct User {
  UserId id = kNoUser;
  std::string name;
  Zone* zone = nullptr;
  Peer* peer = nullptr;
  DataObject variables;       // kept in the order they were first set
  std::vector<RoomId> rooms;  // in joining order
};

struct Room {
  struct Member {
    UserId user;
    bool spectator;
  };
  RoomId id = kNoRoom;
  std::string name;
  std::string password;
  Zone* zone = nullptr;
  int max_users = 0;
  int max_spectators = 0;
  bool is_game = false;
  bool remove_when_empty = false;
  std::vector<Member> members;  // in joining order

  const Member* FindMember(UserId user) const;
  int CountPlayers() const;
  int CountSpectators() const;
};

class World {
 public:
  // Builds the zones of `config` with their extensions, whose timers run on `timers` (real time on
  // `ioc` when null). Returns nullptr with `error` set when a zone names an extension that
  // `registry` lacks, an extension refuses its settings or a start room is invalid.
  static std::unique_ptr<World> Create(boost::asio::io_context& ioc, const GameConfig& config,
                                       const ExtensionRegistry& registry, std::string* error,
                                       std::unique_ptr<TimerService> timers = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const GameConfig& config() const { return config_; }

  // ---- Requests of a connection (world_users.cpp, world_rooms.cpp) ----
  // Answers LoginOk or LoginError on `peer`; returns the new user's id, or 0 when refused.
  UserId Login(Peer* peer, const wire::LoginRequest& request);
  // A login on a connection that is logged in already: LoginOk again for the same name and zone,
  // LoginError otherwise; nothing changes either way.
  void LoginAgain(UserId user, Peer* peer, const wire::LoginRequest& request);
  // Leaves every room, then answers LogoutOk.
  void Logout(UserId user);
  // The connection went away: like Logout, without an answer.
  void Disconnect(UserId user);
  void SetVariables(UserId user, const wire::SetUserVariablesRequest& request);
  void JoinRoom(UserId user, const wire::JoinRoomRequest& request);
  void LeaveRoom(UserId user, RoomId room);
  void SpectatorToPlayer(UserId user, RoomId room);
  void PublicMessage(UserId user, const wire::PublicMessageRequest& request);
  void ExtensionRequest(UserId user, const wire::ExtensionRequest& request);

  // Destroys the extensions (their timers never fire) before the connections go.
  void Shutdown();

  // ---- For the zone services of the extensions ----
  User* FindUser(UserId id);
  const User* FindUser(UserId id) const;
  Room* FindRoom(RoomId id);
  const Room* FindRoom(RoomId id) const;
  RoomId CreateRoom(Zone& zone, const RoomSpec& spec, std::string* error);
  bool RemoveRoom(RoomId id);
  void SendTo(UserId user, const Frame& frame);
  void SendToRoom(const Room& room, const Frame& frame);
  boost::asio::io_context& io_context() { return ioc_; }
  TimerService& timers() { return *timers_; }

 private:
  World(boost::asio::io_context& ioc, const GameConfig& config);
  Zone* FindZone(std::string_view name);
  // Takes the user out of the room, tells everyone in it (the user too when `tell_self`), tells the
  // extension, and removes the room when it is empty and meant to go.
  void RemoveFromRoom(User& user, Room& room, bool tell_self, LeaveCause cause);
  void EndSession(UserId user, bool answer);

  boost::asio::io_context& ioc_;
  GameConfig config_;
  std::unique_ptr<TimerService> timers_;
  std::vector<std::unique_ptr<Zone>> zones_;
  std::unordered_map<UserId, std::unique_ptr<User>> users_;
  std::unordered_map<RoomId, std::unique_ptr<Room>> rooms_;
  UserId next_user_ = 1;
  RoomId next_room_ = 1;
  std::vector<UserId> recipients_;  // scratch for telling the members of several rooms once each
};

}  // namespace ludo::game
