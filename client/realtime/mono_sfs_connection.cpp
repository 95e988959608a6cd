/*
 * Forwards parameterless operations to the shared SFS session and remembers whether this component
 * ever got through, which decides if it closes the session at quit.
 */
#include "client/realtime/mono_sfs_connection.h"

#include "client/realtime/sfs.h"
#include "engine/debug.h"
#include "engine/runtime.h"

namespace ludo {

void MonoSFSConnection::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) {
    quitToken_ = runtime->onApplicationQuit.Add([this] { OnApplicationQuit(); });
  }
}

void MonoSFSConnection::OnDisable() {
  if (Runtime* runtime = Runtime::Current()) runtime->onApplicationQuit.Remove(quitToken_);
  quitToken_ = 0;
}

void MonoSFSConnection::Connect() {
  // The callback holds its own share of the flag, so it can test it even after this component is
  // destroyed.
  SFS::Connect([this, alive = alive_] {
    if (*alive) connected = true;
  });
}

void MonoSFSConnection::Dosconnect() { SFS::Disconnect(); }

void MonoSFSConnection::Login() {
  SFS::Login(username, "", zone, [this, alive = alive_] {
    if (*alive) connected = true;
  });
}

void MonoSFSConnection::Logout() {
  Debug::Log(" -- ");
  SFS::Logout();
}

void MonoSFSConnection::Switch() { SFS::SwitchZone(zone); }

void MonoSFSConnection::OnApplicationQuit() {
  if (!connected) return;
  Debug::Log(" -- ");
  // Goes from the inside out: leaving the room and logging out still need the connection.
  SFS::LeaveRoom(SFS::currentRoom());
  SFS::Logout();
  SFS::Disconnect();
}

}  // namespace ludo
