/*
 * Client calls check the current state, record what was sent on the server object and queue an
 * event paired with a state change. Poll() applies each change and then runs the handlers for that
 * event, so between a call and the next Poll() the client still reports its old state. The server
 * points at one live client, which is set by a successful Connect() and cleared on loss or
 * destruction. Clients hold a reference to the server, so it must outlive them.
 */
#include "platform/fake/fake_realtime_client.h"

#include <memory>

namespace ludo {

using K = RealtimeEventKind;
using Change = FakeRealtimeClient::Pending::Change;

void FakeRealtimeServer::Drop(const std::string& reason) {
  if (live_) live_->Lose(reason);
}

void FakeRealtimeServer::Push(const std::string& cmd, const DataObject& params) {
  if (!live_) return;
  RealtimeEvent e;
  e.kind = K::kExtensionResponse;
  e.cmd = cmd;
  e.params = params;
  // The room is read at the push, not at delivery: a join still waiting in the queue does not
  // count, so before the first delivered join the event has no room.
  e.room = live_->LastJoinedRoom();
  live_->Queue(std::move(e), Change::kNone);
}

FakeRealtimeClient::~FakeRealtimeClient() {
  *alive_ = false;
  // A newer client may have become the live one, and its registration must survive the destruction
  // of this one.
  if (server_.live_ == this) server_.live_ = nullptr;
}

void FakeRealtimeClient::Connect(const std::string&, int) {
  // A repeated call uses up no scripted outcome and is not counted.
  if (connecting_ || connected_ || ended_) return;
  connecting_ = true;
  ++server_.connects;
  std::string outcome;
  if (!server_.connectOutcomes.empty()) {
    outcome = server_.connectOutcomes.front();
    server_.connectOutcomes.pop_front();
  }
  RealtimeEvent e;
  e.kind = K::kConnection;
  e.success = outcome.empty();
  e.error_message = outcome;
  // The client is live before its connection event is delivered, so Drop() can already end it
  // while IsConnected() is still false.
  if (e.success) server_.live_ = this;
  Queue(std::move(e), e.success ? Change::kConnected : Change::kFailed);
}

void FakeRealtimeClient::Lose(const std::string& reason) {
  // Clearing the pointer at once stops later pushes, while the client's own flags change only when
  // Poll() delivers the loss.
  if (server_.live_ == this) server_.live_ = nullptr;
  RealtimeEvent e;
  e.kind = K::kConnectionLost;
  e.reason = reason;
  Queue(std::move(e), Change::kLost);
}

void FakeRealtimeClient::Disconnect() {
  if (connected_ || connecting_) Lose("manual");
}

bool FakeRealtimeClient::Login(const std::string& user_name, const std::string& password, const std::string& zone) {
  // After a drop connected_ stays true until Poll(); the second test refuses logins in that gap.
  if (!connected_ || server_.live_ != this) return false;
  server_.logins.push_back({user_name, password, zone});
  RealtimeEvent e;
  if (!server_.loginError.empty()) {
    e.kind = K::kLoginError;
    e.error_message = server_.loginError;
    Queue(std::move(e), Change::kNone);
    // True means the request went out; the refusal itself arrives as an event, and zone_ stays
    // unchanged.
    return true;
  }
  e.kind = K::kLogin;
  e.zone = zone;
  e.user = RealtimeUser{1, user_name, {}, true};
  Queue(std::move(e), Change::kLoggedIn);
  // Queued behind the login, so the zone and user are set before room handlers run.
  if (!server_.joinAfterLogin.empty()) {
    RealtimeEvent joined;
    joined.kind = K::kRoomJoin;
    joined.room = RealtimeRoom{next_room_++, server_.joinAfterLogin, true, false, 4, 4, {{1, user_name, false}}};
    Queue(std::move(joined), Change::kJoined);
  }
  return true;
}

bool FakeRealtimeClient::Logout() {
  if (!connected_ || zone_.empty()) return false;
  RealtimeEvent e;
  e.kind = K::kLogout;
  e.zone = zone_;
  Queue(std::move(e), Change::kLoggedOut);
  return true;
}

bool FakeRealtimeClient::JoinRoom(const std::string& name, const std::string&, int, bool as_spectator) {
  if (!connected_ || zone_.empty()) return false;
  RealtimeEvent e;
  for (const RealtimeRoom& room : rooms_) {
    if (room.name == name) {
      e.kind = K::kRoomJoinError;
      e.error_message = "room " + name + " already joined";
      Queue(std::move(e), Change::kNone);
      return true;
    }
  }
  e.kind = K::kRoomJoin;
  e.room = RealtimeRoom{next_room_++, name, true, false, 4, 4, {{1, user_, as_spectator}}};
  Queue(std::move(e), Change::kJoined);
  return true;
}

bool FakeRealtimeClient::LeaveRoom(int room_id) {
  if (!connected_ || zone_.empty() || !FindRoom(room_id)) return false;
  RealtimeEvent e;
  e.kind = K::kUserExitRoom;
  e.user = MySelf();
  // The room is copied while still joined, because Poll() removes it from rooms_ before the
  // handlers see the event.
  e.room = FindRoom(room_id);
  Queue(std::move(e), Change::kLeft);
  return true;
}

bool FakeRealtimeClient::SendExtensionRequest(const std::string& cmd, const DataObject&, int) {
  if (!connected_ || zone_.empty()) return false;
  server_.commands.push_back(cmd);
  return true;
}

bool FakeRealtimeClient::SetUserVariables(const DataObject& variables) {
  if (!connected_ || zone_.empty()) return false;
  server_.variables.push_back(variables);
  return true;
}

std::vector<RealtimeUser> FakeRealtimeClient::Users() const {
  std::vector<RealtimeUser> users;
  if (auto me = MySelf()) users.push_back(*me);
  return users;
}

std::optional<RealtimeUser> FakeRealtimeClient::MySelf() const {
  // A non-empty zone_ is what marks a logged-in user, whose id is 1 throughout this fake.
  if (zone_.empty()) return std::nullopt;
  return RealtimeUser{1, user_, {}, true};
}

std::optional<RealtimeUser> FakeRealtimeClient::FindUser(int user_id) const {
  if (user_id == 1) return MySelf();
  return std::nullopt;
}

std::optional<RealtimeRoom> FakeRealtimeClient::LastJoinedRoom() const {
  if (rooms_.empty()) return std::nullopt;
  return rooms_.back();
}

std::optional<RealtimeRoom> FakeRealtimeClient::FindRoom(int room_id) const {
  for (const RealtimeRoom& room : rooms_) {
    if (room.id == room_id) return room;
  }
  return std::nullopt;
}

void FakeRealtimeClient::AddEventHandler(RealtimeEventKind kind, Handler handler) {
  const auto i = static_cast<std::size_t>(kind);
  if (i < handlers_.size() && handler) handlers_[i].push_back(std::move(handler));
}

void FakeRealtimeClient::RemoveAllEventHandlers() {
  for (auto& list : handlers_) list.clear();
}

void FakeRealtimeClient::Poll() {
  // A handler may destroy this client; the flag tells the loop to stop.
  const std::shared_ptr<bool> alive = alive_;
  // Taking the whole batch first makes events queued by handlers wait for the next Poll().
  std::deque<Pending> now = std::move(queue_);
  queue_.clear();
  while (!now.empty()) {
    Pending p = std::move(now.front());
    now.pop_front();
    switch (p.change) {
      case Change::kNone: break;
      case Change::kConnected: connecting_ = false; connected_ = true; break;
      case Change::kFailed: connecting_ = false; ended_ = true; break;
      case Change::kLost:
        // Disconnecting during a connection that is set to fail queues kFailed and then kLost; the
        // first clears connecting_, so the second is skipped without calling handlers.
        if (!connected_ && !connecting_) continue;  // already over
        connecting_ = connected_ = false;
        ended_ = true;
        zone_.clear();
        rooms_.clear();
        now.clear();  // nothing arrives after the end
        break;
      case Change::kLoggedIn: zone_ = p.event.zone; user_ = p.event.user->name; break;
      case Change::kJoined: rooms_.push_back(*p.event.room); break;
      case Change::kLeft:
        std::erase_if(rooms_, [&](const RealtimeRoom& r) { return r.id == p.event.room->id; });
        break;
      case Change::kLoggedOut: zone_.clear(); rooms_.clear(); break;
    }
    // The copy lets a handler add or remove handlers during the loop; such changes take effect
    // from the next event.
    const std::vector<Handler> list = handlers_[static_cast<std::size_t>(p.event.kind)];
    for (const Handler& handler : list) {
      handler(p.event);
      if (!*alive) return;
    }
  }
}

}  // namespace ludo
