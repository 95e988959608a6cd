// The realtime client over a Boost.Beast WebSocket: `RealtimeClient` for ludo-game-server.
//
// The client owns a one-thread io_context that only `Poll()` runs (io_context::poll, which never
// waits). Frames are decoded as they arrive and kept in order; `Poll()` then turns each into its
// event, updates the state and runs the handlers, one event at a time. The connection's first
// frame must be the server's Welcome with our protocol version; only then is kConnection success
// reported.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "platform/realtime_client.h"
#include "platform/ws/client_state.h"
#include "platform/ws/ws_link.h"

namespace ludo::ws {

class WsRealtimeClient final : public RealtimeClient {
 public:
  explicit WsRealtimeClient(LinkOptions options = {});
  ~WsRealtimeClient() override;

  void Connect(const std::string& host, int port) override;
  void Disconnect() override;
  bool IsConnected() const override { return connected_; }

  bool Login(const std::string& user_name, const std::string& password, const std::string& zone) override;
  bool Logout() override;
  bool JoinRoom(const std::string& name, const std::string& password, int room_to_leave,
                bool as_spectator) override;
  bool LeaveRoom(int room_id) override;
  bool SpectatorToPlayer(int room_id) override;
  bool SendExtensionRequest(const std::string& cmd, const DataObject& params, int room_id) override;
  bool SetUserVariables(const DataObject& variables) override;
  bool SendPublicMessage(const std::string& text, const DataObject& params, int room_id) override;

  std::string CurrentZone() const override { return state_.zone(); }
  std::vector<RealtimeUser> Users() const override { return state_.Users(); }
  std::optional<RealtimeUser> MySelf() const override { return state_.MySelf(); }
  std::optional<RealtimeUser> FindUser(int user_id) const override { return state_.FindUser(user_id); }
  std::vector<RealtimeRoom> JoinedRooms() const override { return state_.rooms(); }
  std::optional<RealtimeRoom> LastJoinedRoom() const override { return state_.LastJoinedRoom(); }
  std::optional<RealtimeRoom> FindRoom(int room_id) const override { return state_.FindRoom(room_id); }

  void AddEventHandler(RealtimeEventKind kind, Handler handler) override;
  void RemoveAllEventHandlers() override;
  bool KeepAlive() override;
  void Poll() override;

 private:
  bool SendMessage(const wire::ClientMessage& message);
  // The event a link note makes (state updated), or nullopt.
  std::optional<RealtimeEvent> Translate(const WsLink::Note& note);
  int DefaultRoom(int room_id) const;

  LinkOptions options_;
  boost::asio::io_context ioc_{1};
  std::shared_ptr<WsLink> link_;
  std::deque<WsLink::Note> inbox_;
  ClientState state_;
  std::array<std::vector<Handler>, kRealtimeEventKindCount> handlers_;
  enum class Phase {
    kIdle,        // no link
    kConnecting,  // link opening, or open and waiting for the Welcome
    kConnected,   // greeted; kConnection success was reported
    kRefused,     // kConnection failure was reported; the link is closing
  };
  Phase phase_ = Phase::kIdle;
  bool connected_ = false;  // as reported to the application
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ludo::ws
