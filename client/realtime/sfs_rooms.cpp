// SFS: joining and leaving rooms, users entering and leaving, and the spectator switch.
#include <utility>

#include "client/realtime/sfs.h"
#include "client/realtime/sfs_ext.h"
#include "engine/debug.h"

namespace ludo {
namespace {

// joinedRooms() returns a fresh vector by value, which the range-for keeps alive until the loop
// ends. Moving the match out therefore empties only that copy. The first room with the name wins,
// and without a client the list is empty, so the result is nullopt.
std::optional<RealtimeRoom> JoinedRoomNamed(const std::string& name) {
  for (RealtimeRoom& room : SFS::joinedRooms()) {
    if (room.name == name) return std::move(room);
  }
  return std::nullopt;
}

// The second word of `text`, split at single spaces ("" when there is none).
std::string SecondWord(const std::string& text) {
  const auto first = text.find(' ');
  if (first == std::string::npos) return "";
  const auto second = text.find(' ', first + 1);
  // The length leaves out both spaces: in "Room Lobby already joined" they stand at 4 and 10, so
  // 10 - 4 - 1 = 5 characters from index 5 give "Lobby". With no second space the word runs to the
  // end of the text.
  return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

std::vector<RealtimeRoom> SFS::joinedRooms() {
  return client_ ? client_->JoinedRooms() : std::vector<RealtimeRoom>{};
}

SFS::Room SFS::lastJoinedRoom() { return client_ ? client_->LastJoinedRoom() : std::nullopt; }

// The current room is the last entry of the joined list, or nullopt when that list is empty or
// there is no client.
SFS::Room SFS::currentRoom() {
  std::vector<RealtimeRoom> rooms = joinedRooms();
  if (rooms.empty()) return std::nullopt;
  return std::move(rooms.back());
}

// The two guards answer through the arguments and return before the slots are touched, so a
// refused or skipped call leaves the callbacks of a pending join in place. Past them, one pair of
// slots serves joins to whichever room, and a second request replaces the callbacks of the first.
void SFS::JoinRoom(const std::string& room, RoomCallback successCallback,
                   FailureCallback failureCallback) {
  Debug::Log("Joining Room: " + room);
  if (!userLoggedIn) {
    Debug::Log("No user logged in, unable to join room.");
    if (failureCallback) failureCallback("No user logged in");
    return;
  }
  if (Room joined = JoinedRoomNamed(room)) {
    Debug::Log("Skipping, already joined the room.");
    if (successCallback) successCallback(*joined);
    return;
  }
  joinRoomSuccessAction = std::move(successCallback);
  joinRoomFailureAction = std::move(failureCallback);
  VerifyInstance();
  if (RealtimeClient* client = sfs()) client->JoinRoom(room, "", -1, true);
}

void SFS::OnRoomJoin(const RealtimeEvent& e) {
  Debug::Log("Room joined" + SFSExt::GetDumpFull(e));
  if (e.room) lastRoomName = e.room->name;
  // The failure callback is taken and dropped, as this join has succeeded. The success callback is
  // taken before it runs, so one that calls JoinRoom again stores its new callbacks after this
  // step and they are kept.
  TakeSlot(joinRoomFailureAction);
  RoomCallback success = TakeSlot(joinRoomSuccessAction);
  if (success && e.room) success(*e.room);
}

void SFS::OnRoomJoinError(const RealtimeEvent& e) {
  const std::string& message = e.error_message;
  // An "already joined" error counts as success if the room named by the message's second word is
  // in the joined list; the caller then gets that room just as after a normal join.
  if (message.find("already joined") != std::string::npos) {
    if (Room joined = JoinedRoomNamed(SecondWord(message))) {
      Debug::Log("Already joined the room." + SFSExt::GetDumpFull(e));
      // The slots stay as they are until the next join replaces them.
      RoomCallback success = joinRoomSuccessAction;
      // The call goes through a copy, so a callback that joins again can replace the slot while it
      // is still running.
      if (success) success(*joined);
    } else {
      TakeSlot(joinRoomSuccessAction);
      TakeSlot(joinRoomFailureAction);
    }
    return;
  }
  Debug::Log("Failed to Join the room" + SFSExt::GetDumpFull(e));
  TakeSlot(joinRoomSuccessAction);
  if (FailureCallback failure = TakeSlot(joinRoomFailureAction)) failure(message);
}

// The failure callback is never stored: it hears only the refusals given before this call returns.
// Success waits in its slot until OnRoomExit sees the own user go.
void SFS::LeaveRoom(const Room& room, Callback successCallback, FailureCallback failureCallback) {
  if (!room) {
    Debug::Log("Null Leave room request");
    if (failureCallback) failureCallback("Null Request");
    return;
  }
  Debug::Log("Leaving the room: " + room->name);
  leaveRoomSuccessAction = std::move(successCallback);
  if (JoinedRoomNamed(room->name)) {
    if (RealtimeClient* client = sfs()) client->LeaveRoom(room->id);
    Debug::Log("Leave room request sent. Room: " + room->name);
    return;
  }
  Debug::Log("Failed to leave the room: " + room->name + ". Not joined.");
  if (failureCallback) failureCallback("Not Joined");
}

void SFS::OnRoomEnter(const RealtimeEvent& e) {
  Debug::Log((e.user ? e.user->name : "") + " entered the room: " + (e.room ? e.room->name : ""));
  FireRoomPlayersUpdated(e.room);
}

void SFS::OnRoomExit(const RealtimeEvent& e) {
  const std::string name = e.user ? e.user->name : "";
  Debug::Log(name + " exited the room: " + (e.room ? e.room->name : ""));
  // The check for a user matters because a missing one yields an empty name, which would equal
  // loggedInUsername() when nobody is logged in. The leave callback runs before the
  // RoomPlayersUpdated listeners.
  if (e.user && name == loggedInUsername()) {
    if (Callback done = TakeSlot(leaveRoomSuccessAction)) done();
  }
  FireRoomPlayersUpdated(e.room);
}

void SFS::OnRoomPlayerUpdate(const RealtimeEvent& e) { FireRoomPlayersUpdated(e.room); }

void SFS::FireRoomPlayersUpdated(const Room& r) { RoomPlayersUpdated.Invoke(r); }

void SFS::SwitchSpectatorToPlayer(Callback OnSuccess, Callback OnFailue) {
  if (RealtimeClient* client = sfs()) client->SpectatorToPlayer(-1);
  OnSpectatorToPlayerSuccess = std::move(OnSuccess);
  OnSpectatorToPlayerFailure = std::move(OnFailue);
}

// Each outcome clears the opposite slot and runs a copy of its own, so a callback may start
// another switch and overwrite the slot during the call.
void SFS::SpectatorToPlayerSuccess(const RealtimeEvent&) {
  OnSpectatorToPlayerFailure = nullptr;
  Callback success = OnSpectatorToPlayerSuccess;  // stays for the next switch
  if (success) success();
}

void SFS::SpectatorToPlayerError(const RealtimeEvent&) {
  OnSpectatorToPlayerSuccess = nullptr;
  Callback failure = OnSpectatorToPlayerFailure;  // stays for the next switch
  if (failure) failure();
}

}  // namespace ludo
