// FakeRealtimeClient: a RealtimeClient whose game server is a FakeRealtimeServer in the same
// process, for tests of what the app does with connections that come, fail and go.
//
// The server decides how each connection and login goes, joins a logged-in user to a room of its
// choosing (as the Ludo zone does for a member back at its table), drops the live connection with a
// reason, and pushes extension events to it. Everything the client sends is recorded there. As with
// the real client, events wait in a queue until Poll() delivers them; a connection that ended stays
// ended (the app makes a new client for the next one).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/realtime_client.h"

namespace ludo {

class FakeRealtimeClient;

class FakeRealtimeServer {
 public:
  // How the next connections go, in order: "" connects, any other text fails with that error. Once
  // the queue is empty every connection succeeds.
  std::deque<std::string> connectOutcomes;
  // The error of every login from now on; "" accepts it.
  std::string loginError;
  // The room a user is joined to right after its login ("" none), as a player.
  std::string joinAfterLogin;

  struct Login {
    std::string user, password, zone;
  };
  std::vector<Login> logins;          // every login request, in order
  std::vector<std::string> commands;  // every extension command sent
  std::vector<DataObject> variables;  // every variables update sent
  int connects = 0;

  // The client connected now, or null.
  FakeRealtimeClient* live() const { return live_; }
  // Ends the live connection: it gets kConnectionLost with `reason`.
  void Drop(const std::string& reason);
  // An extension event to the live connection, from its last joined room.
  void Push(const std::string& cmd, const DataObject& params);

 private:
  friend class FakeRealtimeClient;
  FakeRealtimeClient* live_ = nullptr;
};

class FakeRealtimeClient final : public RealtimeClient {
 public:
  explicit FakeRealtimeClient(FakeRealtimeServer& server) : server_(server) {}
  ~FakeRealtimeClient() override;

  void Connect(const std::string& host, int port) override;
  void Disconnect() override;
  bool IsConnected() const override { return connected_; }
  bool Login(const std::string& user_name, const std::string& password, const std::string& zone) override;
  bool Logout() override;
  bool JoinRoom(const std::string& name, const std::string& password, int room_to_leave, bool as_spectator) override;
  bool LeaveRoom(int room_id) override;
  bool SpectatorToPlayer(int) override { return connected_ && !zone_.empty(); }
  bool SendExtensionRequest(const std::string& cmd, const DataObject& params, int room_id) override;
  bool SetUserVariables(const DataObject& variables) override;
  bool SendPublicMessage(const std::string&, const DataObject&, int) override { return connected_ && !zone_.empty(); }

  std::string CurrentZone() const override { return zone_; }
  std::vector<RealtimeUser> Users() const override;
  std::optional<RealtimeUser> MySelf() const override;
  std::optional<RealtimeUser> FindUser(int user_id) const override;
  std::vector<RealtimeRoom> JoinedRooms() const override { return rooms_; }
  std::optional<RealtimeRoom> LastJoinedRoom() const override;
  std::optional<RealtimeRoom> FindRoom(int room_id) const override;

  void AddEventHandler(RealtimeEventKind kind, Handler handler) override;
  void RemoveAllEventHandlers() override;
  bool KeepAlive() override { return connected_ || connecting_; }
  void Poll() override;

 private:
  friend class FakeRealtimeServer;
 public:
  // Events apply their state change when delivered, as the real client's do.
  struct Pending {
    RealtimeEvent event;
    enum class Change { kNone, kConnected, kFailed, kLost, kLoggedIn, kJoined, kLeft, kLoggedOut } change;
  };
 private:
  void Queue(RealtimeEvent e, Pending::Change change) { queue_.push_back({std::move(e), change}); }
  void Lose(const std::string& reason);

  FakeRealtimeServer& server_;
  std::deque<Pending> queue_;
  std::vector<std::vector<Handler>> handlers_ = std::vector<std::vector<Handler>>(kRealtimeEventKindCount);
  bool connecting_ = false, connected_ = false, ended_ = false;
  std::string zone_, user_;
  std::vector<RealtimeRoom> rooms_;
  int next_room_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ludo
