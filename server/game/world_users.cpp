// The user side of the shared state: login, logout, lost connections, user variables and
// extension requests.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "proto/data_codec.h"
#include "server/game/events.h"
#include "server/game/extension_guard.h"
#include "server/game/world.h"

namespace ludo::game {

// Registers a user once the zone's extension accepts. Refusals are sent on `peer` itself, because
// no user exists yet through which SendTo could reach it.
UserId World::Login(Peer* peer, const wire::LoginRequest& request) {
  Zone* zone = FindZone(request.zone());
  // Shutdown destroys the extensions but keeps the zones, so a later login is answered as if the
  // zone did not exist.
  if (!zone || !zone->extension) {
    peer->Send(LoginErrorFrame("zone " + request.zone() + " does not exist"));
    return kNoUser;
  }
  // The verdict starts as a refusal and is replaced only when CheckLogin completes, so a failing
  // extension lets nobody in.
  LoginVerdict verdict = LoginVerdict::Refuse("login refused");
  GuardExtension(zone->name, "CheckLogin", [&] {
    verdict = zone->extension->CheckLogin(LoginAttempt{zone->name, request.user_name(), request.password()});
  });
  if (!verdict.accepted) {
    peer->Send(LoginErrorFrame(verdict.error.empty() ? "login refused" : verdict.error));
    return kNoUser;
  }
  if (auto taken = zone->users.find(request.user_name()); taken != zone->users.end()) {
    // Without `takes_over` the existing session wins, and the newcomer is refused even though the
    // extension accepted the login.
    if (!verdict.takes_over) {
      peer->Send(LoginErrorFrame("user " + request.user_name() + " is already logged in"));
      return kNoUser;
    }
    // A proven login: the older session is stale. It ends as a lost connection, and its
    // connection is closed; requests it still sends name a user that no longer exists.
    UserId stale = taken->second;
    if (User* old = FindUser(stale); old && old->peer) old->peer->Kick("logged in from another connection");
    spdlog::info("user {} '{}' taken over by a new login into {}", stale, request.user_name(), zone->name);
    EndSession(stale, false);
    if (zone->users.count(request.user_name())) {  // the extension logged someone in meanwhile
      peer->Send(LoginErrorFrame("user " + request.user_name() + " is already logged in"));
      return kNoUser;
    }
  }
  auto user = std::make_unique<User>();
  user->id = next_user_++;
  user->name = request.user_name();
  user->zone = zone;
  user->peer = peer;
  UserId id = user->id;
  // The name is claimed before any further extension call, so a nested login under the same name
  // in this zone finds it taken.
  zone->users.emplace(user->name, id);

  wire::ServerMessage ok;
  ok.mutable_login_ok()->set_zone(zone->name);
  // Has to come before the move into users_, which leaves `user` null.
  FillUser(*user, ok.mutable_login_ok()->mutable_me());
  users_.emplace(id, std::move(user));
  peer->Send(MakeFrame(ok));
  spdlog::debug("user {} '{}' logged into {}", id, request.user_name(), zone->name);
  // Runs after LoginOk has been handed to the peer and the user is in both maps, so the extension
  // can look the user up and send to them straight away.
  GuardExtension(zone->name, "OnUserLoggedIn", [&] { zone->extension->OnUserLoggedIn(id); });
  return id;
}

// Matches against the stored session and does not consult the extension, so the password in the
// request plays no part.
void World::LoginAgain(UserId id, Peer* peer, const wire::LoginRequest& request) {
  const User* user = FindUser(id);
  if (!user) return;
  if (user->name == request.user_name() && user->zone->name == request.zone()) {
    wire::ServerMessage ok;
    ok.mutable_login_ok()->set_zone(user->zone->name);
    FillUser(*user, ok.mutable_login_ok()->mutable_me());
    peer->Send(MakeFrame(ok));
    return;
  }
  peer->Send(LoginErrorFrame("already logged in as " + user->name + " in zone " + user->zone->name));
}

void World::Logout(UserId user) { EndSession(user, true); }

void World::Disconnect(UserId user) { EndSession(user, false); }

// Common end of logout, lost connection and takeover. An unknown id is ignored, so ending the same
// session twice is harmless.
void World::EndSession(UserId id, bool answer) {
  User* user = FindUser(id);
  if (!user) return;
  // A copy, because RemoveFromRoom erases from user->rooms and would invalidate a loop running
  // over the original.
  std::vector<RoomId> rooms = user->rooms;
  LeaveCause cause = answer ? LeaveCause::kLoggedOut : LeaveCause::kConnectionLost;
  for (RoomId room_id : rooms) {
    user = FindUser(id);  // an extension may have acted meanwhile
    Room* room = FindRoom(room_id);
    // Rooms the user has left in the meantime are skipped. The user is not told of these
    // departures; the remaining members are.
    if (user && room && room->FindMember(id)) RemoveFromRoom(*user, *room, false, cause);
  }
  user = FindUser(id);
  if (!user) return;
  Zone* zone = user->zone;
  // Copied because the log line and OnUserLoggedOut need the name after the user is destroyed.
  std::string name = user->name;
  if (answer && user->peer) {
    wire::ServerMessage out;
    out.mutable_logout_ok()->set_zone(zone->name);
    user->peer->Send(MakeFrame(out));
  }
  // Both entries go before OnUserLoggedOut, so during that call the id finds no user and the name
  // is free for a new login.
  zone->users.erase(name);
  users_.erase(id);
  spdlog::debug("user {} '{}' left {}", id, name, zone->name);
  if (zone->extension) {
    GuardExtension(zone->name, "OnUserLoggedOut", [&] { zone->extension->OnUserLoggedOut(id, name); });
  }
}

// Takes the request as a whole: a breach of the limit or a refusal by the extension leaves the
// stored variables untouched.
void World::SetVariables(UserId id, const wire::SetUserVariablesRequest& request) {
  User* user = FindUser(id);
  if (!user) return;
  std::size_t added = 0;
  for (const auto& var : request.variables()) {
    // Only names not yet stored count towards the limit. With a limit of 10 and 10 stored,
    // changing two of them gives 10 + 0 and passes, while one new name gives 11 and kicks the
    // user.
    if (!user->variables.Contains(var.name())) ++added;
  }
  if (user->variables.size() + added > static_cast<std::size_t>(config_.limits.max_user_variables)) {
    if (user->peer) {
      user->peer->Kick("more than " + std::to_string(config_.limits.max_user_variables) +
                       " user variables");
    }
    return;
  }
  if (user->zone->extension) {
    DataObject proposed;
    for (const auto& var : request.variables()) proposed.Put(var.name(), codec::FromWire(var.value()));
    // Stays false if AllowVariables does not complete, so the change is then dropped. The user
    // gets no error for a dropped change.
    bool allowed = false;
    Zone* zone = user->zone;
    GuardExtension(zone->name, "AllowVariables", [&] { allowed = zone->extension->AllowVariables(id, proposed); });
    user = FindUser(id);
    if (!allowed || !user) return;
  }
  wire::ServerMessage out;
  auto* update = out.mutable_user_variables();
  update->set_user_id(id);
  update->set_user_name(user->name);
  // Holds each name once, in order of first appearance. For a=1, b=2, a=3 it becomes a, b, and
  // since values are read back after all the Puts, a goes out once with 3.
  std::vector<std::string> changed;
  for (const auto& var : request.variables()) {
    user->variables.Put(var.name(), codec::FromWire(var.value()));
    if (std::find(changed.begin(), changed.end(), var.name()) != changed.end()) continue;
    changed.push_back(var.name());
  }
  for (const std::string& name : changed) {
    update->add_changed(name);
    auto* var = update->add_variables();
    var->set_name(name);
    codec::ToWire(*user->variables.Find(name), var->mutable_value());
  }
  Frame frame = MakeFrame(out);
  // Every member of the user's rooms hears of it once; the user itself heard nothing.
  if (user->rooms.size() == 1) {
    if (const Room* room = FindRoom(user->rooms.front())) {
      for (const Room::Member& m : room->members) {
        if (m.user != id) SendTo(m.user, frame);
      }
    }
  } else if (!user->rooms.empty()) {
    recipients_.clear();
    for (RoomId room_id : user->rooms) {
      if (const Room* room = FindRoom(room_id)) {
        for (const Room::Member& m : room->members) recipients_.push_back(m.user);
      }
    }
    // Sorting brings repeated ids together, which std::unique needs. Rooms with members 5, 7 and
    // 5, 7, 9 give 5, 5, 7, 7, 9 and then 5, 7, 9; owner 5 is skipped when sending.
    std::sort(recipients_.begin(), recipients_.end());
    recipients_.erase(std::unique(recipients_.begin(), recipients_.end()), recipients_.end());
    for (UserId other : recipients_) {
      if (other != id) SendTo(other, frame);
    }
  }
  if (Zone* zone = user->zone; zone->extension) {
    // `changed` has the names without repeats, and the new values are already stored, so the
    // extension can read them through UserVariable.
    GuardExtension(zone->name, "OnUserVariablesChanged",
                   [&] { zone->extension->OnUserVariablesChanged(id, changed); });
  }
}

void World::ExtensionRequest(UserId id, const wire::ExtensionRequest& request) {
  User* user = FindUser(id);
  if (!user || !user->zone->extension) return;
  RoomId room_id = request.room_id();
  // A request without a room goes to the extension as it is. One that names a room requires
  // membership, so the extension can rely on the caller having been in that room when the call
  // began.
  if (room_id != kNoRoom) {
    const Room* room = FindRoom(room_id);
    if (!room || !room->FindMember(id)) {
      spdlog::debug("user {}: request '{}' for room {} it is not in, dropped", id, request.cmd(), room_id);
      return;
    }
  }
  DataObject params = codec::FromWire(request.params());
  Zone* zone = user->zone;
  GuardExtension(zone->name, "OnRequest",
                 [&] { zone->extension->OnRequest(ExtensionCall{id, request.cmd(), params, room_id}); });
}

}  // namespace ludo::game
