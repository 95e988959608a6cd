// SFS: the own user's variables, other users' variable changes, and public messages.
#include "client/realtime/sfs.h"
#include "client/realtime/sfs_ext.h"
#include "engine/debug.h"

namespace ludo {

// Without variables, or without a client, nothing is sent.
void SFS::UpdateUserVariable(const std::optional<DataObject>& variables) {
  if (!variables) return;
  if (RealtimeClient* client = sfs()) client->SetUserVariables(*variables);
}

void SFS::OnUserVariableUpdate(const RealtimeEvent& e) {
  if (!e.user) return;  // an update names its user; nothing to say about nobody
  const RealtimeUser& changed_by = *e.user;
  std::optional<RealtimeUser> me = client_ ? client_->MySelf() : std::nullopt;
  // Changes by the own user are dropped here, so UserVariableUpdated tells listeners about others
  // only. Either sign is enough: the event's own flag, or an id equal to that of the client's
  // user.
  if (changed_by.is_me || (me && me->id == changed_by.id)) return;
  Debug::Log("user variable update --------- > SFS" + changed_by.name);
  for (const std::string& name : e.changed_vars) Debug::Log("--- > " + name);
  UserVariableUpdated.Invoke(changed_by, e.changed_vars);
}

void SFS::SendNewPublicMessage(const std::string& msg) {
  if (RealtimeClient* client = sfs()) client->SendPublicMessage(msg, DataObject{}, -1);
}

void SFS::SendNewPublicMessage(const std::string& msg, const Room& room) {
  // No room becomes -1, the value the overload without a room sends; a room with id 4 is sent as
  // 4.
  if (RealtimeClient* client = sfs()) client->SendPublicMessage(msg, DataObject{}, room ? room->id : -1);
  Debug::Log("Public Message Sent: " + msg + "\nRoom: " + (room ? room->name : ""));
}

void SFS::OnNewPublicMessageReceived(const RealtimeEvent& e) {
  Debug::Log("New Message Received" + SFSExt::GetDumpFull(e));
  // A message without a sender is passed on with an empty name, and the room may be empty too, so
  // listeners have to cope with both.
  FirePublicMessageReceived(e.sender ? e.sender->name : "", e.message, e.room);
}

void SFS::FirePublicMessageReceived(const std::string& sender, const std::string& msg,
                                    const Room& room) {
  PublicMessageReceived.Invoke(sender, msg, room);
}

}  // namespace ludo
