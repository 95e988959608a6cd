// Zone extensions: the game logic that the game server runs for one zone.
//
// Every zone has one extension, named in the server's settings and made from a registered factory.
// The server calls it on its one network thread only, so an extension needs no locks; it must not
// block. It receives every extension request of its zone, both zone-level ones (room 0) and those
// addressed to a room of the zone, and hears of logins, room joins and leaves and user-variable
// changes. Through `ExtensionApi` it answers the sender, pushes commands to a user or to every user
// of a room, deals rooms, runs timers and looks at users and rooms.
//
// Lifetime: the server makes the extension at start, calls `Init` once before anything else and
// destroys it at shutdown; the `ExtensionApi` passed to `Init` outlives it. Timers still pending at
// shutdown are cancelled and never fire.
//
// Faults: an exception that escapes a callback or a timer is caught by the server, logged with the
// zone and the callback's name, and goes no further: the request or event that caused it is dropped
// (a login is refused) and the server serves on. An extension that can confine a fault to a part of
// its state (one table) catches it itself and closes that part.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_object.h"
#include "server/game/ids.h"

namespace ludo::game {

struct UserInfo {
  UserId id = kNoUser;
  std::string name;
  std::vector<RoomId> rooms;  // the rooms the user is in, in joining order
};

struct RoomInfo {
  RoomId id = kNoRoom;
  std::string name;
  bool is_game = false;
  int max_users = 0;
  int max_spectators = 0;
  std::vector<UserId> players;     // in joining order
  std::vector<UserId> spectators;  // in joining order
};

// What an extension asks for when it deals a room.
struct RoomSpec {
  std::string name;
  std::string password;         // "" for none
  int max_users = 4;            // players
  int max_spectators = 0;
  bool is_game = true;
  bool remove_when_empty = true;  // the room goes away when its last user leaves
};

struct LoginAttempt {
  std::string_view zone;
  std::string_view user_name;
  std::string_view password;  // never log it
};

struct LoginVerdict {
  bool accepted = false;
  std::string error;  // sent to the client as the login error text when refused
  // The login was proven (a signed ticket), so a session still holding the name is stale: the
  // server ends it (as a lost connection) and this login takes the name. Unproven logins of a name
  // in use are refused.
  bool takes_over = false;
  static LoginVerdict Accept() { return {true, {}, false}; }
  static LoginVerdict Refuse(std::string text) { return {false, std::move(text), false}; }
  static LoginVerdict Proven() { return {true, {}, true}; }
};

// Why a user left a room.
enum class LeaveCause {
  kLeft,            // asked to leave (or joined another room leaving this one)
  kLoggedOut,       // logged out
  kConnectionLost,  // the connection ended, or a proven login took the name over
  kRoomRemoved,     // the room was removed
};

struct ExtensionCall {
  UserId user = kNoUser;       // the sender, logged into this zone
  std::string_view cmd;
  const DataObject& params;
  RoomId room = kNoRoom;       // a room the sender is in, or 0 for a zone-level request
};

// The server's services to an extension. Ids that name no (longer existing) user or room are
// ignored by the senders and give nullopt from the look-ups.
class ExtensionApi {
 public:
  virtual ~ExtensionApi() = default;

  virtual std::string_view ZoneName() const = 0;

  // The zone's own setting "zone.NAME.KEY" of the server's settings, or nullopt when unset.
  virtual std::optional<std::string> ZoneSetting(std::string_view key) const = 0;
  // A server-wide setting "KEY", or nullopt when unset.
  virtual std::optional<std::string> ServerSetting(std::string_view key) const = 0;

  // Sends the extension response `cmd` with `params` to one user; `room` is the room the response
  // is reported for (0: none).
  virtual void Send(UserId to, std::string_view cmd, const DataObject& params,
                    RoomId room = kNoRoom) = 0;
  // Sends the extension response to every user in `room`, players and spectators, reported for it.
  virtual void SendToRoom(RoomId room, std::string_view cmd, const DataObject& params) = 0;

  // Makes a room in this zone. Returns its id, or 0 with `error` set (name taken, empty or too
  // long, bad sizes).
  virtual RoomId CreateRoom(const RoomSpec& spec, std::string* error) = 0;
  // Removes a room; its users get the leave event first. False when there is no such room.
  virtual bool RemoveRoom(RoomId room) = 0;

  virtual std::optional<UserInfo> FindUser(UserId user) const = 0;
  virtual std::optional<UserInfo> FindUserByName(std::string_view name) const = 0;
  virtual std::optional<RoomInfo> FindRoom(RoomId room) const = 0;
  virtual std::optional<RoomInfo> FindRoomByName(std::string_view name) const = 0;
  // The user's variable, or nullptr. Valid until the next change of that user's variables.
  virtual const DataValue* UserVariable(UserId user, std::string_view name) const = 0;

  // Runs `fn` once after `delay` on the server thread. Returns an id for `CancelTimer`.
  virtual TimerId StartTimer(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  // Cancels a pending timer; false when it already ran or never existed.
  virtual bool CancelTimer(TimerId timer) = 0;

  // Closes the user's connection with `reason`; the user is logged out as on a lost connection.
  virtual void Kick(UserId user, std::string reason) = 0;

  // Joins the user to a room of the zone as if it had asked (CheckJoin included); the user's
  // device hears the join, or its refusal, as for its own request.
  virtual void JoinUserToRoom(UserId user, RoomId room, bool as_spectator) = 0;
};

class Extension {
 public:
  virtual ~Extension() = default;

  // Reads the zone's settings and gets ready. False with `error` set when a setting is unusable:
  // the server then does not start, and reports the zone and the error.
  virtual bool Init(ExtensionApi& api, std::string* error) = 0;

  // Decides a login into this zone. The server has already checked the name's length and will
  // refuse a name that is logged in already (unless the verdict `takes_over`); this default accepts
  // any other non-empty name.
  virtual LoginVerdict CheckLogin(const LoginAttempt& attempt) {
    if (attempt.user_name.empty()) return LoginVerdict::Refuse("user name is empty");
    return LoginVerdict::Accept();
  }

  // Decides a join of a room of this zone that the room itself allows (it exists, the user is not in
  // it); called before the password and the places are checked. "" lets it go on; any other text
  // refuses the join with that text as the join error.
  virtual std::string CheckJoin(UserId, RoomId, bool /*as_spectator*/) { return {}; }

  // Decides a user's variable update before anything of it is stored or told to anyone. `update`
  // holds the request's variables in request order. False drops the whole update silently (the
  // sender is not told; the extension logs why).
  virtual bool AllowVariables(UserId, const DataObject& /*update*/) { return true; }

  virtual void OnRequest(const ExtensionCall& call) = 0;

  virtual void OnUserLoggedIn(UserId) {}
  // After a logout or a lost connection; the user has left its rooms and is gone.
  virtual void OnUserLoggedOut(UserId, std::string_view /*user_name*/) {}
  virtual void OnUserJoinedRoom(UserId, RoomId) {}
  // The user has left; the room may be removed right after this call when it is empty.
  virtual void OnUserLeftRoom(UserId, RoomId, LeaveCause) {}
  virtual void OnSpectatorToPlayer(UserId, RoomId) {}
  // After an allowed update was stored and told; `changed` lists the names as the request gave them.
  virtual void OnUserVariablesChanged(UserId, const std::vector<std::string>& /*changed*/) {}
};

using ExtensionFactory = std::function<std::unique_ptr<Extension>()>;
// Factories by the name a zone's settings use ("test", later "ludo").
using ExtensionRegistry = std::map<std::string, ExtensionFactory, std::less<>>;

}  // namespace ludo::game
