// SFS: configuration, the session host, connecting, logging in and out, zones, reconnecting and
// the report of a lost connection.
#include <utility>

#include "client/realtime/sfs.h"
#include "client/realtime/sfs_default_client.h"
#include "client/realtime/sfs_ext.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

// The settings are read once, on the first call, so the client settings must be installed before
// it. Callers get the shared object itself, and changes they make to it apply to later connects.
SFSConfig& SFS::configuration() {
  static SFSConfig config = SFSConfig::Default();
  return config;
}

void SFS::SetClientFactory(ClientFactory factory) { factory_ = std::move(factory); }

std::unique_ptr<RealtimeClient> SFS::MakeClient() {
  return factory_ ? factory_() : NewDefaultRealtimeClient();
}

// Makes a client on demand; code that only wants to look at an existing one reads client_ instead,
// as user() and currentZone() do.
RealtimeClient* SFS::sfs() {
  if (!client_) client_ = MakeClient();
  return client_.get();
}

std::optional<RealtimeUser> SFS::user() {
  if (!client_) return std::nullopt;
  std::vector<RealtimeUser> users = client_->Users();
  if (users.empty()) return std::nullopt;
  return users.front();
}

std::string SFS::loggedInUsername() {
  std::optional<RealtimeUser> u = user();
  return u ? u->name : "";
}

std::string SFS::currentZone() { return client_ ? client_->CurrentZone() : ""; }

// ---- The session host ----

void SFS::VerifyInstance() {
  EnsureKeepAliveService();
  // Forgetting a host whose object is destroyed lets the search and the creation below supply
  // another.
  if (SFSObj && SFSObj->gameObject().destroyed()) SFSObj = nullptr;
  if (!SFSObj) {
    GameObject* found = GameObject::Find("SFS");
    SFS* host = found && !found->destroyed() ? found->GetComponent<SFS>() : nullptr;
    if (host) SFSObj = host;
  }
  if (SFSObj) {
    // A host left without handlers (the session state was reset under it) takes them up again.
    if (!SFSObj->listenersAssigned && SFSObj->isActiveAndEnabled()) SFSObj->AssignListeners();
    return;
  }
  // Without a runtime no host is made and SFSObj stays null, which CallExtension checks before it
  // starts a time-out.
  if (!Runtime::Current()) return;
  Debug::Log("SFS Object not found, creating new one.");
  GameObject* object = GameObject::Create("SFS");
  if (!object) return;
  SFSObj = object->AddComponent<SFS>();
  GameObject::DontDestroyOnLoad(object);
}

void SFS::AssignListeners() {
  if (listenersAssigned) return;
  RealtimeClient* client = sfs();
  if (!client) return;
  // A host made while the previous one is still being destroyed takes the handlers over, so they
  // are attached once and the old host's detaching leaves them alone.
  client->RemoveAllEventHandlers();
  using K = RealtimeEventKind;
  // The handlers are static, so the client holds no pointer to the host, and they work on the
  // shared session state whichever host attached them.
  const std::pair<K, void (*)(const RealtimeEvent&)> handlers[] = {
      {K::kConnection, &SFS::OnConnection},
      {K::kConnectionLost, &SFS::OnConnectionLost},
      {K::kLogin, &SFS::OnLogin},
      {K::kLoginError, &SFS::OnLoginError},
      {K::kLogout, &SFS::OnLogout},
      {K::kRoomJoin, &SFS::OnRoomJoin},
      {K::kRoomJoinError, &SFS::OnRoomJoinError},
      {K::kUserEnterRoom, &SFS::OnRoomEnter},
      {K::kUserExitRoom, &SFS::OnRoomExit},
      {K::kSpectatorToPlayer, &SFS::SpectatorToPlayerSuccess},
      {K::kSpectatorToPlayerError, &SFS::SpectatorToPlayerError},
      {K::kPlayerToSpectator, &SFS::OnRoomPlayerUpdate},
      {K::kExtensionResponse, &SFS::OnExtensionResponse},
      {K::kPublicMessage, &SFS::OnNewPublicMessageReceived},
      {K::kUserVariablesUpdate, &SFS::OnUserVariableUpdate},
  };
  for (const auto& [kind, handler] : handlers) client->AddEventHandler(kind, handler);
  listenersAssigned = true;
  // Records which host owns the handlers; Update and DeassignListeners act on the client only for
  // the host named here.
  listenersHost_ = this;
}

void SFS::DeassignListeners() {
  if (!listenersAssigned) return;
  // A host whose handlers were taken over only clears its own flag; removing handlers here would
  // detach those of its successor.
  if (listenersHost_ == this) {
    if (client_) client_->RemoveAllEventHandlers();
    listenersHost_ = nullptr;
  }
  listenersAssigned = false;
}

void SFS::resetConnection() {
  if (client_) client_->RemoveAllEventHandlers();
  // The client may be delivering the very event that got us here; it stops once it is gone.
  client_.reset();
  // The host is picked before listenersHost_ is cleared; SFSObj serves when no host is attached.
  SFS* host = listenersHost_ ? listenersHost_ : SFSObj;
  listenersHost_ = nullptr;
  if (host) {
    // AssignListeners returns at once while this flag is set, so it is cleared first; the call
    // then makes the fresh client through sfs(). An inactive host stays detached until it is
    // activated again.
    host->listenersAssigned = false;
    if (host->isActiveAndEnabled()) host->AssignListeners();
  }
}

void SFS::OnDestroy() {
  // Each pointer is cleared only if it names this object, since a newer host may already have
  // taken its place.
  if (SFSObj == this) SFSObj = nullptr;
  if (listenersHost_ == this) listenersHost_ = nullptr;
}

void SFS::Update() {
  // With two hosts alive, only the attached one polls, so the client is not polled twice in a
  // frame.
  if (listenersHost_ == this && client_) client_->Poll();
}

void SFS::EnsureKeepAliveService() {
  Runtime* runtime = Runtime::Current();
  // Repeated calls under one runtime install the service once; a new runtime gets its own.
  if (!runtime || runtime == keepAliveRuntime_) return;
  keepAliveRuntime_ = runtime;
  keepAliveToken_ = runtime->AddService([] { KeepAliveWithoutHost(); });
}

void SFS::KeepAliveWithoutHost() {
  // A host that polls the client services it; so does the next host made.
  if (!client_ || (listenersHost_ && listenersHost_->isActiveAndEnabled())) return;
  // Goes on only when KeepAlive gives false while the client still counts as connected. Handling
  // the loss drops that client, so the same end is not reported again on the next frame.
  if (client_->KeepAlive() || !client_->IsConnected()) return;
  // The connection ended while nobody listened: the next Connect must start on a fresh client.
  RealtimeEvent lost;
  lost.kind = RealtimeEventKind::kConnectionLost;
  // Disconnect clears connectedToServer before it closes, so a false flag here means the close was
  // requested.
  lost.reason = connectedToServer ? "connection lost while no session host was polling" : "manual";
  OnConnectionLost(lost);
}

// ---- Connection ----

void SFS::Connect(Callback successCallback, FailureCallback failureCallback) {
  Debug::Log("Connecting");
  // This flag is the session's own view: Disconnect clears it at once, while the client may still
  // hold its connection, which is the case handled further down.
  if (connectedToServer) {
    Debug::Log("Skipping Already connected");
    if (successCallback) successCallback();
    return;
  }
  VerifyInstance();
  if (client_ && client_->IsConnected()) {
    // The previous connection was let go (Disconnect) and is still closing: the client would ignore
    // this request while it has a connection, so the connect goes to a fresh one.
    Debug::Log("Dropping the previous connection, still closing");
    // Taken before the reset and called after it, so the earlier Disconnect still gets its
    // callback although the old client can no longer report its close.
    Callback closed = TakeSlot(disconnectSuccessAction);
    resetConnection();
    if (closed) closed();
  }
  const SFSConfig& config = configuration();
  if (OfflineMode) {
    connectedToServer = true;
    if (successCallback) successCallback();
  } else {
    // The slots are filled before the client is asked to connect, so an early outcome finds its
    // callbacks.
    connectionSuccessAction = std::move(successCallback);
    connectionFailureAction = std::move(failureCallback);
    if (RealtimeClient* client = sfs()) client->Connect(config.serverAddress, config.serverPort);
  }
  Debug::Log("Connection request sent " + config.serverAddress + " " +
             std::to_string(config.serverPort));
}

void SFS::OnConnection(const RealtimeEvent& e) {
  // Set before the callbacks run: Login repeats itself from the success callback and would ask for
  // a connection again if this still read false.
  connectedToServer = e.success;
  // Both slots are emptied whatever the outcome, so the callback not used now cannot be called by
  // a later connection.
  Callback success = TakeSlot(connectionSuccessAction);
  FailureCallback failure = TakeSlot(connectionFailureAction);
  if (e.success) {
    Debug::Log("Connected to Server\n" + SFSExt::GetDumpFull(e));
    if (success) success();
  } else {
    // The error and the dump are read first, because resetConnection destroys the client that may
    // be delivering this event.
    std::string error = e.error_message;
    std::string dump = SFSExt::GetDumpFull(e);
    resetConnection();  // the next Connect works on a fresh client
    Debug::Log("Could not connect to server.\n" + dump);
    if (failure) failure(error);
  }
}

void SFS::Disconnect(Callback successCallback) {
  if (!connectedToServer) {
    Debug::Log("Skipping, already disconnected.");
    if (successCallback) successCallback();
    return;
  }
  Debug::Log("Disconnecting");
  // The state changes now, before the close completes, so connected() reads false right after this
  // call. Online, the callback waits until the connection has ended or the next Connect drops it.
  connectedToServer = false;
  userLoggedIn = false;
  sessionPassword_.clear();
  if (OfflineMode) {
    if (successCallback) successCallback();
  } else {
    disconnectSuccessAction = std::move(successCallback);
    if (client_) {
      client_->Disconnect();
      // The close frame goes out now, not at the next poll, which may never come when the session
      // host is removed next.
      client_->KeepAlive();
    }
  }
  Debug::Log("Disconnected");
}

void SFS::OnConnectionLost(const RealtimeEvent& e) {
  // Copied because the event may not outlive the client, which resetConnection destroys.
  std::string reason = e.reason;
  Debug::Log("Connection to Server lost " + reason);
  connectedToServer = false;
  userLoggedIn = false;
  // A connection that ended is not used again: the next Connect starts on a fresh client.
  resetConnection();
  // A requested close ends here too: the Disconnect callback runs first, then
  // ConnectionToServerLost is raised.
  if (Callback done = TakeSlot(disconnectSuccessAction)) done();
  FireConnectionLostEvent(reason);
}

void SFS::FireConnectionLostEvent(const std::string& error) { ConnectionToServerLost.Invoke(error); }

// ---- Login and zones ----

void SFS::Login(const std::string& username, const std::string& password, const std::string& zone,
                Callback successCallback, FailureCallback failureCallback) {
  Debug::Log("Logging in as: " + username);
  if (!connectedToServer) {
    // The same login is repeated once the connection stands. The lambda copies the texts and
    // callbacks, since the caller's references may be gone by then.
    Connect(
        [username, password, zone, successCallback, failureCallback] {
          Login(username, password, zone, successCallback, failureCallback);
        },
        [failureCallback](const std::string& error) {
          if (failureCallback) failureCallback(error);
        });
    return;
  }
  if (!userLoggedIn) {
    loginSuccessAction = std::move(successCallback);
    loginFailureAction = std::move(failureCallback);
    sessionPassword_ = password;
    VerifyInstance();
    if (RealtimeClient* client = sfs()) client->Login(username, password, zone);
    return;
  }
  // While a user is logged in nothing is sent: the same user and zone count as a success, another
  // zone or another user as a failure.
  if (username == loggedInUsername()) {
    if (currentZone() == zone) {
      Debug::Log("Skipped login attempt, already logged in same zone.");
      if (successCallback) successCallback();
    } else {
      Debug::Log("Aborting login attempt, already logged in in different zone. Call SwitchZone instead.");
      if (failureCallback) failureCallback("already logged in in different zone");
    }
    return;
  }
  Debug::Log("Aborting login attempt, already logged in with different user. Call Logout first.");
  if (failureCallback) failureCallback("already logged in with different user");
}

void SFS::OnLogin(const RealtimeEvent& e) {
  Debug::Log("logged In" + SFSExt::GetDumpFull(e));
  // Set before the success callback, which may then call extensions at once; CallExtension refuses
  // while this is false.
  userLoggedIn = true;
  // Read back from the client instead of the Login arguments, so it is the name later logins are
  // compared with.
  lastUserName = loggedInUsername();
  TakeSlot(loginFailureAction);
  if (Callback success = TakeSlot(loginSuccessAction)) success();
}

void SFS::OnLoginError(const RealtimeEvent& e) {
  Debug::Log("log In Failed\n" + SFSExt::GetDumpFull(e));
  userLoggedIn = false;
  // Both slots are emptied before the failure callback runs, so a Login retried from it keeps the
  // callbacks it stores.
  TakeSlot(loginSuccessAction);
  if (FailureCallback failure = TakeSlot(loginFailureAction)) failure(e.error_message);
}

void SFS::Logout(Callback successCallback, FailureCallback /*failureCallback: never called*/) {
  Debug::Log("Logging out");
  // Only a login on a live connection needs the server; otherwise the callback runs before Logout
  // returns.
  if (connectedToServer && userLoggedIn) {
    logoutAction = std::move(successCallback);
    VerifyInstance();
    if (RealtimeClient* client = sfs()) client->Logout();
    return;
  }
  if (connectedToServer) {
    Debug::Log("Skipping, Already Logged out / not logged in");
  } else {
    Debug::Log("Skipping, Not connected to server");
    userLoggedIn = false;
  }
  if (successCallback) successCallback();
}

void SFS::OnLogout(const RealtimeEvent& e) {
  Debug::Log("logged Out" + SFSExt::GetDumpFull(e));
  userLoggedIn = false;
  // An empty name makes Reconnect fail with "NoUserLoggedIn" until the next login.
  lastUserName = "";
  if (Callback done = TakeSlot(logoutAction)) done();
}

void SFS::SwitchZone(const std::string& zone, Callback successCallback,
                     FailureCallback failureCallback) {
  VerifyInstance();
  Debug::Log("Changing Zone: " + zone);
  if (!userLoggedIn) {
    Debug::Log("Aborted. No user logged in, unable to change zone." + zone);
    if (failureCallback) failureCallback("No user logged in");
    return;
  }
  if (currentZone() == zone) {
    Debug::Log("Skipping, already logged in same zone." + zone);
    if (successCallback) successCallback();
    return;
  }
  Debug::Log(" -- ");
  // Saved before the logout, because OnLogout clears lastUserName and the client's own user may be
  // gone by the time the new login starts.
  rememberUsername = loggedInUsername();
  // The new login starts from the logout's callback, since Login refuses another zone while the
  // user is still logged in.
  Logout([zone, successCallback, failureCallback] {
    Login(
        rememberUsername, sessionPassword_, zone,
        [zone, successCallback] {
          // Written only once the new login succeeded, so after a failed switch it still names the
          // earlier zone.
          lastZoneName = zone;
          if (successCallback) successCallback();
        },
        failureCallback);
  });
}

void SFS::Reconnect(Callback successCallback, FailureCallback failureCallback) {
  // Login fills the user name but not the zone, so both are present only after a successful
  // SwitchZone.
  if (lastUserName.empty() || lastZoneName.empty()) {
    if (failureCallback) failureCallback("NoUserLoggedIn");
    return;
  }
  // Connect, login and join are chained through their success callbacks, and the step that fails
  // ends the chain with failureCallback. The names and the password are read when each step runs,
  // not when Reconnect is called.
  Connect(
      [successCallback, failureCallback] {
        Login(
            lastUserName, sessionPassword_, lastZoneName,
            [successCallback, failureCallback] {
              // Without a room joined earlier, the login completes the reconnect.
              if (lastRoomName.empty()) {
                if (successCallback) successCallback();
                return;
              }
              JoinRoom(
                  lastRoomName,
                  [successCallback](const RealtimeRoom&) {
                    if (successCallback) successCallback();
                  },
                  failureCallback);
            },
            failureCallback);
      },
      failureCallback);
}

// ---- Test and shutdown support ----

void SFS::ResetState() {
  // The handlers and the client go first, so no event arrives through them while the rest is
  // cleared.
  if (client_) client_->RemoveAllEventHandlers();
  client_.reset();
  // The host object itself is not destroyed; with its flag cleared, VerifyInstance can find it by
  // name and attach it to a new client.
  if (listenersHost_) listenersHost_->listenersAssigned = false;
  listenersHost_ = nullptr;
  SFSObj = nullptr;
  OfflineMode = false;
  connectedToServer = false;
  userLoggedIn = false;
  lastUserName.clear();
  lastZoneName.clear();
  lastRoomName.clear();
  rememberUsername.clear();
  sessionPassword_.clear();
  // A pointer to an earlier runtime is only compared, not followed, as that runtime may be gone.
  if (keepAliveRuntime_ && keepAliveRuntime_ == Runtime::Current()) keepAliveRuntime_->RemoveService(keepAliveToken_);
  keepAliveRuntime_ = nullptr;
  keepAliveToken_ = 0;
  if (Runtime* runtime = Runtime::Current()) {
    // The handles live in the entries, so the routines are stopped before the list is cleared. One
    // left running could time out a request sent after the reset.
    for (const PendingExtensionRequest& entry : pendingExtensionRequests) {
      runtime->routines().Stop(entry.timeoutCr);
    }
  }
  pendingExtensionRequests.clear();
  blockEvents = false;
  prevCmd.clear();
  lastResponseTime = 0;
  responsesReceivedLastSec = 0;
  // The slots are emptied without being called, so a caller still waiting at a reset hears
  // nothing.
  connectionSuccessAction = nullptr;
  connectionFailureAction = nullptr;
  disconnectSuccessAction = nullptr;
  loginSuccessAction = nullptr;
  loginFailureAction = nullptr;
  logoutAction = nullptr;
  joinRoomSuccessAction = nullptr;
  joinRoomFailureAction = nullptr;
  leaveRoomSuccessAction = nullptr;
  OnSpectatorToPlayerSuccess = nullptr;
  OnSpectatorToPlayerFailure = nullptr;
}

}  // namespace ludo
