// The realtime multiplayer client: one connection to a zone-and-room game server.
//
// What it promises:
//   - Nothing blocks. Every request returns at once; its outcome arrives later as an event.
//   - Events are queued and delivered only inside `Poll()`, on the thread that calls it (the main
//     thread, once a frame). No other thread ever runs a handler. Without `Poll()` nothing happens:
//     no network progress, no events, no state change.
//   - The state readers (`CurrentZone`, `Users`, `MySelf`, `JoinedRooms`, ...) describe the world as
//     of the events delivered so far: when a handler runs, the state already includes its event.
//     The one exception: `SetUserVariables` updates the own user's variables at once, because the
//     server never reports a user's own variables back to it.
//   - Requests return false, send nothing and raise no event when the client is not in a state to
//     send them (not connected; not logged in for everything but `Login`). A request the server
//     refuses for a business reason (a full room, a taken name) comes back as an error event. A
//     request that breaks the protocol limits (see docs/protocol.md) makes the server close the
//     connection, which arrives as kConnectionLost with the server's reason.
//   - Users and rooms are returned as value snapshots; compare rooms and users by `id`.
//
// Ids: rooms and users have positive ids given by the server; -1 means "none" wherever an id is
// passed or returned.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/data_object.h"

namespace ludo {

struct RealtimeUser {
  int id = -1;
  std::string name;
  DataObject variables;  // the user's variables, in the order they were first set
  bool is_me = false;    // this client's own user

  bool HasVariable(std::string_view var) const { return variables.Contains(var); }
  // The variable's value, or nullptr when the user has none of that name.
  const DataValue* GetVariable(std::string_view var) const { return variables.Find(var); }
};

struct RealtimeRoom {
  struct Member {
    int user_id = -1;
    std::string name;
    bool spectator = false;
  };
  int id = -1;
  std::string name;
  bool is_game = false;
  bool has_password = false;
  int max_users = 0;       // player seats
  int max_spectators = 0;
  std::vector<Member> members;  // everyone in the room as this client knows it, in joining order

  int PlayerCount() const {
    int n = 0;
    for (const Member& m : members) n += m.spectator ? 0 : 1;
    return n;
  }
  int SpectatorCount() const { return static_cast<int>(members.size()) - PlayerCount(); }
};

enum class RealtimeEventKind {
  kConnection,              // success; error_message when it failed
  kConnectionLost,          // reason
  kLogin,                   // zone, user (the own user)
  kLoginError,              // error_message
  kLogout,                  // zone
  kRoomJoin,                // room
  kRoomJoinError,           // error_message
  kUserEnterRoom,           // user, room
  kUserExitRoom,            // user, room
  kSpectatorToPlayer,       // user, room
  kSpectatorToPlayerError,  // error_message, room when known
  kPlayerToSpectator,       // user, room (reserved: the game server has no such request today)
  kExtensionResponse,       // cmd, params, room (none for a zone-level response)
  kPublicMessage,           // sender, message, params, room
  kUserVariablesUpdate,     // user, changed_vars
};
inline constexpr int kRealtimeEventKindCount = 15;

// A stable name per kind ("connection", "connectionLost", "login", ...), for log dumps.
inline std::string_view RealtimeEventKindName(RealtimeEventKind kind) {
  constexpr std::string_view kNames[kRealtimeEventKindCount] = {
      "connection",        "connectionLost",        "login",             "loginError",
      "logout",            "roomJoin",              "roomJoinError",     "userEnterRoom",
      "userExitRoom",      "spectatorToPlayer",     "spectatorToPlayerError",
      "playerToSpectator", "extensionResponse",     "publicMessage",     "userVariablesUpdate"};
  auto i = static_cast<int>(kind);
  return i >= 0 && i < kRealtimeEventKindCount ? kNames[i] : "unknown";
}

// One event. Only the fields its kind lists (see RealtimeEventKind) are set.
struct RealtimeEvent {
  RealtimeEventKind kind = RealtimeEventKind::kConnection;
  bool success = false;
  std::string error_message;
  std::string reason;   // "manual" after Disconnect(); the server's close reason; else "unknown"
  std::string zone;
  std::optional<RealtimeUser> user;
  std::optional<RealtimeRoom> room;
  std::string cmd;
  DataObject params;
  std::string message;
  std::optional<RealtimeUser> sender;
  std::vector<std::string> changed_vars;

  // The event's parameters in order, as (name, text) pairs named as a realtime log reads them:
  // "success", "errorMessage", "reason", "zone", "user", "room", "cmd", "params", "message",
  // "sender", "changedVars". Users and rooms are shown by name.
  std::vector<std::pair<std::string, std::string>> Params() const {
    std::vector<std::pair<std::string, std::string>> out;
    using K = RealtimeEventKind;
    if (kind == K::kConnection) out.emplace_back("success", success ? "true" : "false");
    if (!error_message.empty()) out.emplace_back("errorMessage", error_message);
    if (kind == K::kConnectionLost) out.emplace_back("reason", reason);
    if (!zone.empty()) out.emplace_back("zone", zone);
    if (user) out.emplace_back("user", user->name);
    if (room) out.emplace_back("room", room->name);
    if (kind == K::kExtensionResponse) {
      out.emplace_back("cmd", cmd);
      out.emplace_back("params", DataValue(params).ToText());
    }
    if (kind == K::kPublicMessage) {
      out.emplace_back("message", message);
      if (sender) out.emplace_back("sender", sender->name);
    }
    if (kind == K::kUserVariablesUpdate) {
      std::string names;
      for (const auto& n : changed_vars) names += (names.empty() ? "" : ", ") + n;
      out.emplace_back("changedVars", "[" + names + "]");
    }
    return out;
  }
};

class RealtimeClient {
 public:
  using Handler = std::function<void(const RealtimeEvent&)>;

  virtual ~RealtimeClient() = default;

  // ---- Connection ----

  // Opens the connection to `host`:`port`. Exactly one kConnection event follows: success once the
  // server has greeted the client, or success false with the error text (refused, timed out, not a
  // game server). Ignored (no event) while connecting or connected.
  virtual void Connect(const std::string& host, int port) = 0;
  // Closes the connection. kConnectionLost with reason "manual" follows once it is closed; all
  // state (zone, users, rooms) is cleared then. While connecting, the attempt ends instead with
  // kConnection success false, "connection cancelled". Ignored when idle.
  virtual void Disconnect() = 0;
  // True from the successful kConnection until kConnectionLost is delivered.
  virtual bool IsConnected() const = 0;

  // ---- Zone ----

  // Logs `user_name` into `zone`. kLogin (with the own user) or kLoginError (the server's text)
  // follows. False when not connected.
  virtual bool Login(const std::string& user_name, const std::string& password,
                     const std::string& zone) = 0;
  // Leaves the zone (and every room). kLogout follows. False when not logged in.
  virtual bool Logout() = 0;

  // ---- Rooms (all false when not logged in) ----

  // Joins the room `name` of the current zone, as a spectator or a player; once joined, leaves the
  // room `room_to_leave` (-1: leave none). kRoomJoin follows, or kRoomJoinError with the server's
  // text; a room already joined gives "room NAME already joined" (the name is its second word).
  // The left room then gives kUserExitRoom for the own user.
  virtual bool JoinRoom(const std::string& name, const std::string& password, int room_to_leave,
                        bool as_spectator) = 0;
  // Leaves a joined room. kUserExitRoom for the own user follows (the room's others get theirs).
  virtual bool LeaveRoom(int room_id) = 0;
  // Turns the own user from spectator into player in `room_id` (-1: the last joined room).
  // kSpectatorToPlayer follows (every user of the room gets it), or kSpectatorToPlayerError.
  virtual bool SpectatorToPlayer(int room_id) = 0;

  // ---- Messages (all false when not logged in) ----

  // Sends the extension command `cmd` with `params`, to the room `room_id` or to the zone (-1).
  // Whatever the extension answers or pushes arrives as kExtensionResponse.
  virtual bool SendExtensionRequest(const std::string& cmd, const DataObject& params,
                                    int room_id) = 0;
  // Sets the own user's variables (each key of `variables` is a variable name) in one request.
  // The own copy changes at once; the other users of every room the own user is in get one
  // kUserVariablesUpdate naming the changed variables. The own client gets no event.
  virtual bool SetUserVariables(const DataObject& variables) = 0;
  // Sends a public message to `room_id` (-1: the last joined room). Everyone in the room, the
  // sender included, gets kPublicMessage. False also when no room is joined.
  virtual bool SendPublicMessage(const std::string& text, const DataObject& params, int room_id) = 0;

  // ---- State (as of the events delivered so far) ----

  // The zone logged into, or "".
  virtual std::string CurrentZone() const = 0;
  // The known users: the own user first, then everyone in the joined rooms. Empty when not logged in.
  virtual std::vector<RealtimeUser> Users() const = 0;
  virtual std::optional<RealtimeUser> MySelf() const = 0;
  virtual std::optional<RealtimeUser> FindUser(int user_id) const = 0;
  // The joined rooms in joining order.
  virtual std::vector<RealtimeRoom> JoinedRooms() const = 0;
  // The most recently joined room that is still joined, or none.
  virtual std::optional<RealtimeRoom> LastJoinedRoom() const = 0;
  virtual std::optional<RealtimeRoom> FindRoom(int room_id) const = 0;

  // ---- Events ----

  // Adds a handler for one kind; handlers of a kind run in the order they were added.
  virtual void AddEventHandler(RealtimeEventKind kind, Handler handler) = 0;
  virtual void RemoveAllEventHandlers() = 0;
  // Advances the network without blocking and without delivering anything: pings are answered,
  // queued frames go out (a Disconnect's close frame included) and arriving frames wait for the
  // next Poll. True while the connection is open or opening; false once it has ended (or was never
  // opened), while the event that says so still waits for Poll. For a connection that nobody polls
  // for a while (no session host), so it neither times out nor hides its end.
  virtual bool KeepAlive() = 0;
  // Advances the network without blocking, then delivers every queued event to its handlers. A
  // handler may send requests, add or remove handlers, disconnect, or destroy this client (delivery
  // then stops at once); events it causes are delivered by a later Poll.
  virtual void Poll() = 0;
};

}  // namespace ludo
