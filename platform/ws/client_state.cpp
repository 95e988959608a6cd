/*
 * Turns server messages into events while keeping a local picture of the session: the own user id,
 * the known users and the joined rooms. Apply takes each message, updates that picture and returns
 * an event filled with copies, so an event stays usable after the state moves on. Users are learnt
 * from login, from joined rooms and from arrivals, and forgotten once no joined room lists them.
 * Events about a user or room not held here carry just what the message tells.
 */
#include "platform/ws/client_state.h"

#include <algorithm>

#include "proto/data_codec.h"

namespace ludo::ws {
namespace {

using K = RealtimeEventKind;

RealtimeEvent Make(K kind) {
  RealtimeEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

void ClientState::Reset() {
  zone_.clear();
  me_ = -1;
  users_.clear();
  rooms_.clear();
}

// Puts the given variables into the own user's set and leaves the others there, unlike Remember,
// which starts from an empty set. Does nothing before login, when users_ has no entry for me_.
void ClientState::SetOwnVariables(const DataObject& variables) {
  auto it = users_.find(me_);
  if (it == users_.end()) return;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    it->second.variables.Put(variables.Keys()[i], variables.ValueAt(i));
  }
}

// Adds or overwrites a user, replacing all of its variables. me_ must already be set, since is_me
// is derived from it. The reference points into users_.
RealtimeUser& ClientState::Remember(const wire::User& user) {
  RealtimeUser& u = users_[user.id()];
  u.id = user.id();
  u.name = user.name();
  u.is_me = user.id() == me_;
  u.variables = DataObject();
  for (const auto& var : user.variables()) u.variables.Put(var.name(), codec::FromWire(var.value()));
  return u;
}

// The pointer leads into rooms_, so it must not be used after rooms are added or removed.
RealtimeRoom* ClientState::Joined(int id) {
  auto it = std::find_if(rooms_.begin(), rooms_.end(), [id](const RealtimeRoom& r) { return r.id == id; });
  return it == rooms_.end() ? nullptr : &*it;
}

// For events about a room that is not joined: the stub has its id and otherwise default values.
RealtimeRoom ClientState::RoomOrStub(int id) const {
  if (auto room = FindRoom(id)) return *room;
  RealtimeRoom stub;
  stub.id = id;
  return stub;
}

// Keeps the own user and anyone listed in at least one joined room. Call it after members or rooms
// have been removed, or those who just left still count as seen.
void ClientState::ForgetStrangers() {
  for (auto it = users_.begin(); it != users_.end();) {
    int id = it->first;
    bool seen = id == me_ || std::any_of(rooms_.begin(), rooms_.end(), [id](const RealtimeRoom& r) {
                  return std::any_of(r.members.begin(), r.members.end(),
                                     [id](const RealtimeRoom::Member& m) { return m.user_id == id; });
                });
    it = seen ? std::next(it) : users_.erase(it);
  }
}

std::optional<RealtimeEvent> ClientState::Apply(const wire::ServerMessage& m) {
  using wire::ServerMessage;
  switch (m.body_case()) {
    case ServerMessage::kLoginOk: {
      // The order matters: old state is cleared first, and me_ is set before Remember so that the
      // own user is marked as such.
      Reset();
      zone_ = m.login_ok().zone();
      me_ = m.login_ok().me().id();
      auto e = Make(K::kLogin);
      e.zone = zone_;
      e.user = Remember(m.login_ok().me());
      return e;
    }
    case ServerMessage::kLoginError: {
      auto e = Make(K::kLoginError);
      e.error_message = m.login_error().error_message();
      return e;
    }
    case ServerMessage::kLogoutOk: {
      auto e = Make(K::kLogout);
      e.zone = m.logout_ok().zone();
      Reset();
      return e;
    }
    case ServerMessage::kRoomJoined: {
      const wire::Room& w = m.room_joined().room();
      RealtimeRoom room;
      room.id = w.id();
      room.name = w.name();
      room.is_game = w.is_game();
      room.has_password = w.has_password();
      room.max_users = w.max_users();
      room.max_spectators = w.max_spectators();
      for (int i = 0; i < w.users_size(); ++i) {
        // The own user is skipped because Remember would replace the variables that
        // SetOwnVariables has stored.
        if (w.users(i).id() != me_) Remember(w.users(i));
        // `members` runs parallel to `users` by index; a user without an entry there counts as a
        // player.
        bool spectator = i < w.members_size() && w.members(i).spectator();
        room.members.push_back({w.users(i).id(), w.users(i).name(), spectator});
      }
      // A repeated join replaces the old entry and moves the room to the back, where
      // LastJoinedRoom looks.
      std::erase_if(rooms_, [&](const RealtimeRoom& r) { return r.id == room.id; });
      rooms_.push_back(room);
      auto e = Make(K::kRoomJoin);
      e.room = std::move(room);
      return e;
    }
    case ServerMessage::kRoomJoinError: {
      auto e = Make(K::kRoomJoinError);
      e.error_message = m.room_join_error().error_message();
      return e;
    }
    case ServerMessage::kUserEntered: {
      const auto& w = m.user_entered();
      auto e = Make(K::kUserEnterRoom);
      if (RealtimeRoom* room = Joined(w.room_id())) {
        // Removing an earlier entry first keeps each user in the list once, even if the arrival is
        // reported twice.
        std::erase_if(room->members, [&](const RealtimeRoom::Member& x) { return x.user_id == w.user().id(); });
        room->members.push_back({w.user().id(), w.user().name(), w.spectator()});
        e.user = Remember(w.user());
      } else {
        // Without a joined room to list this user, it goes into the event but not into users_.
        e.user = RealtimeUser{w.user().id(), w.user().name(), {}, false};
      }
      e.room = RoomOrStub(w.room_id());
      return e;
    }
    case ServerMessage::kUserLeft: {
      const auto& w = m.user_left();
      auto e = Make(K::kUserExitRoom);
      // Looked up before ForgetStrangers can erase the user, so the event still carries the
      // variables.
      e.user = FindUser(w.user_id());
      if (!e.user) e.user = RealtimeUser{w.user_id(), w.user_name(), {}, w.user_id() == me_};
      if (RealtimeRoom* room = Joined(w.room_id())) {
        std::erase_if(room->members, [&](const RealtimeRoom::Member& x) { return x.user_id == w.user_id(); });
        // Copied after the member is gone but before the room itself may be erased, which would
        // leave `room` dangling.
        e.room = *room;
        if (w.user_id() == me_) std::erase_if(rooms_, [&](const RealtimeRoom& r) { return r.id == w.room_id(); });
        // When the own user leaves, this drops everyone who was known only through that room.
        ForgetStrangers();
      } else {
        e.room = RoomOrStub(w.room_id());
      }
      return e;
    }
    case ServerMessage::kSpectatorSwitched: {
      const auto& w = m.spectator_switched();
      if (RealtimeRoom* room = Joined(w.room_id())) {
        for (auto& member : room->members) {
          if (member.user_id == w.user_id()) member.spectator = false;
        }
      }
      auto e = Make(K::kSpectatorToPlayer);
      e.user = FindUser(w.user_id());
      e.room = RoomOrStub(w.room_id());
      return e;
    }
    case ServerMessage::kSpectatorSwitchError: {
      auto e = Make(K::kSpectatorToPlayerError);
      e.error_message = m.spectator_switch_error().error_message();
      // Unlike the other room events, this one gets no stub: the room is filled in only when it is
      // joined.
      if (auto room = FindRoom(m.spectator_switch_error().room_id())) e.room = *room;
      return e;
    }
    case ServerMessage::kUserVariables: {
      const auto& w = m.user_variables();
      auto e = Make(K::kUserVariablesUpdate);
      auto it = users_.find(w.user_id());
      if (it != users_.end()) {
        // Merges the sent variables into the stored ones, so the event shows the user's full set.
        // For an unknown user it shows just those sent, and nothing is stored.
        for (const auto& var : w.variables()) {
          it->second.variables.Put(var.name(), codec::FromWire(var.value()));
        }
        e.user = it->second;
      } else {
        e.user = RealtimeUser{w.user_id(), w.user_name(), {}, false};
        for (const auto& var : w.variables()) e.user->variables.Put(var.name(), codec::FromWire(var.value()));
      }
      e.changed_vars.assign(w.changed().begin(), w.changed().end());
      return e;
    }
    case ServerMessage::kPublicMessage: {
      const auto& w = m.public_message();
      auto e = Make(K::kPublicMessage);
      // An unknown sender is built from the id and name in the message.
      e.sender = FindUser(w.sender_id());
      if (!e.sender) e.sender = RealtimeUser{w.sender_id(), w.sender_name(), {}, false};
      e.message = w.text();
      e.params = codec::FromWire(w.params());
      e.room = RoomOrStub(w.room_id());
      return e;
    }
    case ServerMessage::kExtension: {
      const auto& w = m.extension();
      auto e = Make(K::kExtensionResponse);
      e.cmd = w.cmd();
      e.params = codec::FromWire(w.params());
      // A room id of 0 means the response belongs to no room, and the event's room is left alone.
      if (w.room_id() != 0) e.room = RoomOrStub(w.room_id());
      return e;
    }
    // These two change nothing and yield no event.
    case ServerMessage::kWelcome:
    case ServerMessage::BODY_NOT_SET:
      break;
  }
  return std::nullopt;
}

std::vector<RealtimeUser> ClientState::Users() const {
  std::vector<RealtimeUser> out;
  // The own user goes first, so the loop has to skip it to avoid listing it twice.
  if (auto me = MySelf()) out.push_back(*me);
  for (const auto& [id, user] : users_) {
    if (id != me_) out.push_back(user);
  }
  return out;
}

std::optional<RealtimeUser> ClientState::FindUser(int id) const {
  auto it = users_.find(id);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

std::optional<RealtimeRoom> ClientState::LastJoinedRoom() const {
  if (rooms_.empty()) return std::nullopt;
  // Joins append, so the back is the latest; after leaving it, the room joined before it takes its
  // place.
  return rooms_.back();
}

std::optional<RealtimeRoom> ClientState::FindRoom(int id) const {
  for (const RealtimeRoom& r : rooms_) {
    if (r.id == id) return r;
  }
  return std::nullopt;
}

}  // namespace ludo::ws
