// What a realtime client knows of the server's world: its zone, its own user, the joined rooms and
// the users in them, kept from the server's events.
//
// `Apply` turns one decoded server frame into the event the application sees and updates the state
// to include it, so a handler of that event already reads the new state. Frames that concern a room
// the client is not in are still reported (with what is known of the room) but change nothing.
// Pure data: no network, no clock, used on one thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/realtime_client.h"
#include "proto/realtime.pb.h"

namespace ludo::ws {

class ClientState {
 public:
  // The event for `message`, or nullopt for frames that make none (a Welcome).
  std::optional<RealtimeEvent> Apply(const wire::ServerMessage& message);
  // Forgets everything (the connection is gone).
  void Reset();
  // Sets the own user's variables locally (the server reports them only to others).
  void SetOwnVariables(const DataObject& variables);

  bool logged_in() const { return me_ != -1; }
  const std::string& zone() const { return zone_; }
  std::vector<RealtimeUser> Users() const;
  std::optional<RealtimeUser> MySelf() const { return FindUser(me_); }
  std::optional<RealtimeUser> FindUser(int id) const;
  const std::vector<RealtimeRoom>& rooms() const { return rooms_; }
  std::optional<RealtimeRoom> LastJoinedRoom() const;
  std::optional<RealtimeRoom> FindRoom(int id) const;

 private:
  RealtimeUser& Remember(const wire::User& user);
  RealtimeRoom* Joined(int id);
  // Drops users that share no joined room with the own user any more.
  void ForgetStrangers();
  RealtimeRoom RoomOrStub(int id) const;

  std::string zone_;
  int me_ = -1;
  std::map<int, RealtimeUser> users_;
  std::vector<RealtimeRoom> rooms_;  // joined, in joining order
};

}  // namespace ludo::ws
