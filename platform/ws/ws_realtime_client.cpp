/*
 * Sits between the application and a link: requests are built as wire messages and go out through
 * `SendMessage`, while link notes come in through `Poll`, `Translate` and the handlers. `phase_`
 * decides how a note is read: the same kClosed is a lost connection once greeted and a failed one
 * before that. Handlers run only inside `Poll`; sending and `KeepAlive` run the io_context too,
 * but leave what arrives in the link's notes. Requests other than `Login` need a logged-in state.
 */
#include "platform/ws/ws_realtime_client.h"

#include "proto/data_codec.h"
#include "proto/frame_codec.h"

namespace ludo::ws {

using K = RealtimeEventKind;

WsRealtimeClient::WsRealtimeClient(LinkOptions options) : options_(options) {}

// Clearing the flag tells a `Poll` further up the stack, which holds its own pointer to it, that
// the members are gone. `ioc_` is declared before `link_` and is therefore destroyed after it.
WsRealtimeClient::~WsRealtimeClient() {
  *alive_ = false;
  if (link_) link_->Close();
  link_.reset();
  // The io_context goes last, with every handler still holding a link.
}

void WsRealtimeClient::Connect(const std::string& host, int port) {
  if (link_) return;  // connecting or connected
  phase_ = Phase::kConnecting;
  link_ = std::make_shared<WsLink>(ioc_, options_);
  link_->Start(host, port);
}

void WsRealtimeClient::Disconnect() {
  if (link_) link_->Close();
}

bool WsRealtimeClient::SendMessage(const wire::ClientMessage& message) {
  // `connected_` waits for the Welcome, so nothing is sent on a link that is open but not yet
  // greeted. True means handed to the link, not received by the server.
  if (!link_ || !connected_) return false;
  link_->Send(codec::EncodeFrame(message));
  // Let the write start now rather than at the next Poll. This never waits, and whatever it reads
  // stays queued until Poll delivers it.
  ioc_.restart();
  ioc_.poll();
  return true;
}

bool WsRealtimeClient::Login(const std::string& user_name, const std::string& password,
                             const std::string& zone) {
  wire::ClientMessage m;
  auto* login = m.mutable_login();
  login->set_user_name(user_name);
  login->set_password(password);
  login->set_zone(zone);
  return SendMessage(m);
}

bool WsRealtimeClient::Logout() {
  if (!state_.logged_in()) return false;
  wire::ClientMessage m;
  m.mutable_logout();
  return SendMessage(m);
}

int WsRealtimeClient::DefaultRoom(int room_id) const {
  // With rooms 10 and then 11 joined, -1 gives 11; with none joined it stays -1, which the
  // callers' `room_id <= 0` test refuses.
  if (room_id != -1) return room_id;
  auto last = state_.LastJoinedRoom();
  return last ? last->id : -1;
}

bool WsRealtimeClient::JoinRoom(const std::string& name, const std::string& password, int room_to_leave,
                                bool as_spectator) {
  if (!state_.logged_in()) return false;
  wire::ClientMessage m;
  auto* join = m.mutable_join_room();
  join->set_name(name);
  join->set_password(password);
  join->set_room_to_leave(room_to_leave > 0 ? room_to_leave : 0);
  join->set_as_spectator(as_spectator);
  return SendMessage(m);
}

bool WsRealtimeClient::LeaveRoom(int room_id) {
  if (!state_.logged_in() || room_id <= 0) return false;
  wire::ClientMessage m;
  m.mutable_leave_room()->set_room_id(room_id);
  return SendMessage(m);
}

bool WsRealtimeClient::SpectatorToPlayer(int room_id) {
  room_id = DefaultRoom(room_id);
  if (!state_.logged_in() || room_id <= 0) return false;
  wire::ClientMessage m;
  m.mutable_spectator_to_player()->set_room_id(room_id);
  return SendMessage(m);
}

bool WsRealtimeClient::SendExtensionRequest(const std::string& cmd, const DataObject& params, int room_id) {
  if (!state_.logged_in()) return false;
  wire::ClientMessage m;
  auto* ext = m.mutable_extension();
  ext->set_cmd(cmd);
  codec::ToWire(params, ext->mutable_params());
  ext->set_room_id(room_id > 0 ? room_id : 0);
  return SendMessage(m);
}

bool WsRealtimeClient::SetUserVariables(const DataObject& variables) {
  if (!state_.logged_in()) return false;
  wire::ClientMessage m;
  auto* set = m.mutable_set_user_variables();
  for (std::size_t i = 0; i < variables.size(); ++i) {
    auto* var = set->add_variables();
    var->set_name(variables.Keys()[i]);
    codec::ToWire(variables.ValueAt(i), var->mutable_value());
  }
  // The local copy changes only after the frame was handed over, so a refused send leaves the old
  // variables.
  if (!SendMessage(m)) return false;
  state_.SetOwnVariables(variables);
  return true;
}

bool WsRealtimeClient::SendPublicMessage(const std::string& text, const DataObject& params, int room_id) {
  room_id = DefaultRoom(room_id);
  if (!state_.logged_in() || room_id <= 0) return false;
  wire::ClientMessage m;
  auto* msg = m.mutable_public_message();
  msg->set_room_id(room_id);
  msg->set_text(text);
  codec::ToWire(params, msg->mutable_params());
  return SendMessage(m);
}

void WsRealtimeClient::AddEventHandler(RealtimeEventKind kind, Handler handler) {
  auto i = static_cast<std::size_t>(kind);
  // Empty handlers are left out here, so `Poll` can call each entry without a test.
  if (i < handlers_.size() && handler) handlers_[i].push_back(std::move(handler));
}

void WsRealtimeClient::RemoveAllEventHandlers() {
  for (auto& list : handlers_) list.clear();
}

std::optional<RealtimeEvent> WsRealtimeClient::Translate(const WsLink::Note& note) {
  RealtimeEvent e;
  switch (note.kind) {
    case WsLink::Note::kOpen:
      return std::nullopt;  // success waits for the Welcome
    case WsLink::Note::kFailed:
    case WsLink::Note::kClosed: {
      // Kept because the reset below wipes the phase that decides the report. The reset comes
      // before the event goes out, so a handler of it can call `Connect` at once: `link_` is
      // already empty.
      Phase was = phase_;
      link_.reset();
      state_.Reset();
      phase_ = Phase::kIdle;
      connected_ = false;
      if (was == Phase::kRefused) return std::nullopt;  // already reported
      if (was == Phase::kConnected) {
        e.kind = K::kConnectionLost;
        e.reason = note.data;
        return e;
      }
      e.kind = K::kConnection;
      // A kClosed with "unknown" tells the user nothing and is replaced; "closed by the server
      // (code 1001)" passes as it is.
      e.error_message = note.kind == WsLink::Note::kFailed || note.data != "unknown"
                            ? note.data
                            : "connection closed before the server's greeting";
      return e;
    }
    case WsLink::Note::kFrame:
      break;
  }
  // Frames that arrived before the refused link finished closing are dropped.
  if (phase_ == Phase::kRefused) return std::nullopt;
  wire::ServerMessage message;
  std::string error;
  codec::Limits limits;
  limits.max_frame_bytes = static_cast<std::int32_t>(options_.max_frame_bytes);
  bool ok = codec::DecodeServerFrame(note.data, limits, &message, &error);
  if (phase_ == Phase::kConnecting) {
    // `ok` is tested first, as the message means something only when decoding worked.
    if (!ok || message.body_case() != wire::ServerMessage::kWelcome ||
        message.welcome().protocol_version() != codec::kProtocolVersion) {
      if (link_) link_->Close();
      phase_ = Phase::kRefused;
      e.kind = K::kConnection;
      e.error_message = "not a game server of protocol version " + std::to_string(codec::kProtocolVersion);
      return e;
    }
    phase_ = Phase::kConnected;
    connected_ = true;
    e.kind = K::kConnection;
    e.success = true;
    return e;
  }
  if (!ok) {
    // A frame we cannot read: the connection is no longer trustworthy. Its loss follows.
    if (link_) link_->Close();
    // `phase_` stays kConnected, so the closing note will come out as kConnectionLost.
    return std::nullopt;
  }
  return state_.Apply(message);
}

bool WsRealtimeClient::KeepAlive() {
  // A write is a chain of steps (the frame, then its completion); run what is ready until nothing
  // is, so a queued frame is on the wire when this returns. Bounded: a busy link cannot hold us.
  for (int round = 0; round < 16; ++round) {
    // poll() leaves the context stopped when it runs out of work, and a stopped context runs
    // nothing until it is restarted.
    ioc_.restart();
    if (ioc_.poll() == 0) break;
  }
  return link_ && !link_->finished();
}

void WsRealtimeClient::Poll() {
  std::shared_ptr<bool> alive = alive_;
  ioc_.restart();
  ioc_.poll();
  if (link_) {
    for (auto& note : link_->TakeNotes()) inbox_.push_back(std::move(note));
  }
  while (!inbox_.empty()) {
    // Taken out before the handlers run, so a `Poll` called from a handler cannot deliver it
    // again.
    WsLink::Note note = std::move(inbox_.front());
    inbox_.pop_front();
    std::optional<RealtimeEvent> event = Translate(note);
    if (!event) continue;
    // A copy: handlers may add or remove handlers while they run.
    std::vector<Handler> list = handlers_[static_cast<std::size_t>(event->kind)];
    for (const Handler& handler : list) {
      handler(*event);
      if (!*alive) return;  // a handler destroyed this client
    }
  }
}

}  // namespace ludo::ws
