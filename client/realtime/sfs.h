// SFS: the client's one gateway to the game server.
//
// A static facade over the realtime client: it holds the process-wide connection and login state,
// turns each asynchronous request into a call with a success and a failure callback, and republishes
// the server's events as its own. An instance of the class is the session host: the persistent scene
// object "SFS", whose activation attaches the session's handlers to the client, whose deactivation
// detaches them, and whose per-frame update asks the client to deliver its queued events. So every
// handler, callback and event of this facade runs on the main thread, between frames; while no host
// exists nothing is delivered, and the next operation that needs one makes it again.
//
// Callback slots are one-shot: storing replaces what was there (the earlier caller is never called
// back); the answering event empties the slot and calls what it held. Failure callbacks receive one
// text: "No user logged in", "Timeout", "Not Joined", "Null Request", "NoUserLoggedIn", "already
// logged in in different zone", "already logged in with different user", or the server's own text.
//
// The facade is split by concern over several files: lifecycle and configuration
// (sfs_lifecycle.cpp), extension requests (sfs_extensions.cpp), rooms (sfs_rooms.cpp), user variables
// and public messages (sfs_variables_chat.cpp). Log dumps are SFSExt (sfs_ext.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/realtime/pending_extension_request.h"
#include "client/realtime/sfs_config.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "base/data_object.h"
#include "platform/realtime_client.h"

namespace ludo {

class Runtime;

class SFS final : public Component {
 public:
  using Callback = std::function<void()>;
  using FailureCallback = ludo::FailureCallback;
  using RoomCallback = std::function<void(const RealtimeRoom&)>;
  using ExtensionSuccess = ludo::ExtensionSuccess;
  using ClientFactory = std::function<std::unique_ptr<RealtimeClient>()>;
  using Room = std::optional<RealtimeRoom>;

  // ---- Configuration and state (process-wide) ----

  // The connection settings, read from the installed client settings on first use.
  static SFSConfig& configuration();
  // When true, Connect and Disconnect succeed at once without the network.
  static inline bool OfflineMode = false;
  static inline bool connectedToServer = false;
  static inline bool userLoggedIn = false;
  static inline std::string lastUserName;      // "" after a logout
  static inline std::string lastZoneName;      // written by a successful zone switch only
  static inline std::string lastRoomName;      // the last room joined
  static inline std::string rememberUsername;  // kept across the logout inside a zone switch
  // The session host in use, or null.
  static inline SFS* SFSObj = nullptr;

  // Extension requests still waiting for their answer, oldest first.
  static inline std::vector<PendingExtensionRequest> pendingExtensionRequests;
  static inline bool blockEvents = false;  // while true, extension responses are dropped
  static inline std::string prevCmd;       // command of the last extension response
  static inline double lastResponseTime = 0;      // real seconds since start, previous response
  static inline int responsesReceivedLastSec = 0;  // responses in the current burst

  // ---- Events ----

  static inline Event<const std::string&> ConnectionToServerLost;  // reason
  static inline Event<const std::string&, const DataObject&, const Room&> ExtensionResponseReceived;
  static inline Event<> BulkResponsesReceived;
  static inline Event<const Room&> RoomPlayersUpdated;
  static inline Event<const std::string&, const std::string&, const Room&> PublicMessageReceived;
  static inline Event<const RealtimeUser&, const std::vector<std::string>&> UserVariableUpdated;

  // ---- The realtime client ----

  // How a fresh client is made (on first use, after a failed connection and after a loss). An
  // empty factory restores the WebSocket client. A client that exists already is kept.
  static void SetClientFactory(ClientFactory factory);
  // The client; made when none exists. Null only when the factory gives none.
  static RealtimeClient* sfs();

  // ---- Properties ----

  static bool connected() { return connectedToServer; }
  static std::string databaseAddress() { return configuration().databaseAddress; }
  // The first of the client's known users (the own user once logged in), or none.
  static std::optional<RealtimeUser> user();
  static std::string loggedInUsername();
  // The client's zone, "" without a client or a zone.
  static std::string currentZone();
  static std::vector<RealtimeRoom> joinedRooms();
  static Room lastJoinedRoom();
  // The last joined room: where extension commands without a room go.
  static Room currentRoom();

  // ---- Lifecycle ----

  static void Connect(Callback successCallback = {}, FailureCallback failureCallback = {});
  static void Disconnect(Callback successCallback = {});
  // Connects, logs the last user into the last switched-to zone and rejoins the last room.
  static void Reconnect(Callback successCallback = {}, FailureCallback failureCallback = {});
  static void Login(const std::string& username, const std::string& password, const std::string& zone,
                    Callback successCallback = {}, FailureCallback failureCallback = {});
  // The failure callback is accepted and never called.
  static void Logout(Callback successCallback = {}, FailureCallback failureCallback = {});
  // Logs out, then logs the same user into `zone`.
  static void SwitchZone(const std::string& zone, Callback successCallback = {},
                         FailureCallback failureCallback = {});
  static void FireConnectionLostEvent(const std::string& error);
  // The password that zone switches and Reconnect log in with (a game ticket; "" without one).
  // Login sets it to the password it sends; a Disconnect forgets it. Kept in memory only, never
  // logged.
  static void SetSessionPassword(std::string password) { sessionPassword_ = std::move(password); }
  // Makes sure a session host exists.
  static void VerifyInstance();

  // ---- Extension requests ----

  static void SendExtensionRequest(const std::string& cmd, const DataObject& parameters);
  static void SendExtensionRequest(const std::string& cmd, const DataObject& parameters,
                                   const Room& room);
  static void SendExtensionRequest(const std::string& cmd, const DataObject& parameters,
                                   const Room& room, ExtensionSuccess sucessCallback,
                                   FailureCallback failureCallback);
  static void CallExtension(const std::string& cmd, const DataObject& parameters,
                            ExtensionSuccess sucessCallback, FailureCallback failureCallback);
  static void CallExtension(const std::string& cmd, const DataObject& parameters, const Room& room,
                            ExtensionSuccess sucessCallback, FailureCallback failureCallback);
  // Logs a response, raises ExtensionResponseReceived and feeds the burst detector, as if the
  // server had sent it.
  static void FireExtensionResponseReceived(const std::string& cmd, const DataObject& dataObject,
                                            const Room& room);

  // ---- Rooms ----

  static void JoinRoom(const std::string& room, RoomCallback successCallback = {},
                       FailureCallback failureCallback = {});
  static void LeaveRoom(const Room& room, Callback successCallback = {},
                        FailureCallback failureCallback = {});
  static void SwitchSpectatorToPlayer(Callback OnSuccess = {}, Callback OnFailue = {});
  static void FireRoomPlayersUpdated(const Room& r);

  // ---- User variables and public messages ----

  // Sets the own user's variables (each key a variable name) in one request; nothing when none.
  static void UpdateUserVariable(const std::optional<DataObject>& variables);
  static void SendNewPublicMessage(const std::string& msg);
  static void SendNewPublicMessage(const std::string& msg, const Room& room);
  static void FirePublicMessageReceived(const std::string& sender, const std::string& msg,
                                        const Room& room);

  // Drops the client and every callback, pending request and flag: the state at process start
  // (configuration, factory and event subscribers are kept). For tests and program shutdown.
  static void ResetState();

  // ---- The session host ----

  bool listenersAssigned = false;
  void AssignListeners();
  void DeassignListeners();
  // Detaches everything from the client, drops it, and attaches the handlers to a fresh one.
  static void resetConnection();

 protected:
  void OnEnable() override { AssignListeners(); }
  void OnDisable() override { DeassignListeners(); }
  void OnDestroy() override;
  void Update() override;

 private:
  // Handlers of the client's events.
  static void OnConnection(const RealtimeEvent& e);
  static void OnConnectionLost(const RealtimeEvent& e);
  static void OnLogin(const RealtimeEvent& e);
  static void OnLoginError(const RealtimeEvent& e);
  static void OnLogout(const RealtimeEvent& e);
  static void OnRoomJoin(const RealtimeEvent& e);
  static void OnRoomJoinError(const RealtimeEvent& e);
  static void OnRoomEnter(const RealtimeEvent& e);
  static void OnRoomExit(const RealtimeEvent& e);
  static void SpectatorToPlayerSuccess(const RealtimeEvent& e);
  static void SpectatorToPlayerError(const RealtimeEvent& e);
  static void OnRoomPlayerUpdate(const RealtimeEvent& e);
  static void OnExtensionResponse(const RealtimeEvent& e);
  static void OnNewPublicMessageReceived(const RealtimeEvent& e);
  static void OnUserVariableUpdate(const RealtimeEvent& e);

  static Routine ExtReqTimeout(std::string cmd, Room room);
  // While no host polls the client, its connection is still serviced once a frame (pings
  // answered, a close completed), and an end that nobody heard is handled as a loss.
  static void EnsureKeepAliveService();
  static void KeepAliveWithoutHost();
  static void HandlePendingEvents(const std::string& cmd, const DataObject& dataObject,
                                  const Room& room);
  static std::unique_ptr<RealtimeClient> MakeClient();

  static inline std::unique_ptr<RealtimeClient> client_;
  static inline ClientFactory factory_;
  // The host whose handlers are attached to the client now; only it detaches them and polls.
  static inline SFS* listenersHost_ = nullptr;
  static inline std::string sessionPassword_;
  // The runtime the keep-alive service is installed on, and its token there.
  static inline Runtime* keepAliveRuntime_ = nullptr;
  static inline EventToken keepAliveToken_ = 0;

  // Callback slots.
  static inline Callback connectionSuccessAction;
  static inline FailureCallback connectionFailureAction;
  static inline Callback disconnectSuccessAction;
  static inline Callback loginSuccessAction;
  static inline FailureCallback loginFailureAction;
  static inline Callback logoutAction;
  static inline RoomCallback joinRoomSuccessAction;
  static inline FailureCallback joinRoomFailureAction;
  static inline Callback leaveRoomSuccessAction;
  static inline Callback OnSpectatorToPlayerSuccess;
  static inline Callback OnSpectatorToPlayerFailure;
};

// Empties a one-shot slot and gives back what it held.
template <typename F>
F TakeSlot(F& slot) {
  F taken = std::move(slot);
  slot = nullptr;
  return taken;
}

}  // namespace ludo
