#include "server/game/websocket_session.h"

#include <span>

#include <spdlog/spdlog.h>

#include "proto/frame_codec.h"
#include "server/game/events.h"
#include "server/game/thread_link.h"

namespace ludo::game {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using websocket::close_code;

namespace {

// Errors that only mean the peer or we ended the connection.
bool IsNormalEnd(beast::error_code ec) {
  return ec == websocket::error::closed || ec == boost::asio::error::operation_aborted ||
         ec == boost::asio::error::eof || ec == boost::asio::error::connection_reset ||
         ec == boost::asio::error::broken_pipe || ec == beast::error::timeout ||
         ec == boost::asio::error::bad_descriptor || ec == boost::asio::error::not_connected;
}

Frame WelcomeFrame(const codec::Limits& limits) {
  wire::ServerMessage m;
  auto* welcome = m.mutable_welcome();
  welcome->set_protocol_version(codec::kProtocolVersion);
  welcome->set_server("ludo-game-server");
  auto* l = welcome->mutable_limits();
  l->set_max_frame_bytes(limits.max_frame_bytes);
  l->set_max_keys(limits.max_keys);
  l->set_max_text_bytes(limits.max_text_bytes);
  l->set_max_name_bytes(limits.max_name_bytes);
  l->set_max_array_items(limits.max_array_items);
  l->set_max_depth(limits.max_depth);
  l->set_max_user_variables(limits.max_user_variables);
  return MakeFrame(m);
}

// Writes the header of an unmasked, final binary frame of `size` bytes; returns its length.
std::size_t BinaryFrameHeader(std::size_t size, std::array<unsigned char, 10>& header) {
  header[0] = 0x82;  // FIN, opcode binary
  if (size < 126) {
    header[1] = static_cast<unsigned char>(size);
    return 2;
  }
  if (size <= 0xffff) {
    header[1] = 126;
    header[2] = static_cast<unsigned char>(size >> 8);
    header[3] = static_cast<unsigned char>(size);
    return 4;
  }
  header[1] = 127;
  for (int i = 0; i < 8; ++i) header[2 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (56 - 8 * i));
  return 10;
}

// A message read is at first given this much room; Beast then says how much the frame still needs.
constexpr std::size_t kFirstReadBytes = 128;
// After a message, a read buffer larger than this is given back.
constexpr std::size_t kKeptReadBytes = 4096;

}  // namespace

WebSocketSession::WebSocketSession(beast::tcp_stream&& stream, ServerContext& context, NetworkLoop& loop)
    : ws_(std::move(stream)),
      buffer_(static_cast<std::size_t>(context.config.limits.max_frame_bytes) + 1),
      context_(context),
      loop_(loop),
      connection_{context.world, *this, kNoUser},
      budget_(static_cast<double>(context.config.requests_per_second),
              static_cast<double>(context.config.request_burst), TokenBucket::Clock::now()) {
  beast::error_code ec;
  auto endpoint = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
  remote_ = ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

WebSocketSession::~WebSocketSession() {
  loop_.Unwatch(this);
  if (!loop_.link()) {
    Detach();
  } else if (connection_.user != kNoUser) {
    // Only when the server is torn down with every thread stopped: the world is told directly.
    context_.world.Disconnect(connection_.user);
  }
  if (registered_) context_.registry.Remove(this);
}

void WebSocketSession::Run(beast::http::request<beast::http::string_body> request) {
  registered_ = context_.registry.Add(this);
  if (!registered_) {
    beast::get_lowest_layer(ws_).close();
    return;
  }
  beast::get_lowest_layer(ws_).expires_never();
  // Beast times the handshake and the close; idleness is the network loop's (see OnIdleTick), since
  // Beast's idle timer is re-armed on every read, a timer-queue operation per frame.
  websocket::stream_base::timeout timeout;
  timeout.handshake_timeout = std::chrono::milliseconds(context_.config.handshake_timeout_ms);
  timeout.idle_timeout = websocket::stream_base::none();
  timeout.keep_alive_pings = false;
  ws_.set_option(timeout);
  ws_.control_callback([this](websocket::frame_type, beast::string_view) { heard_ = true; });
  ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
    res.set(beast::http::field::server, "ludo-game-server");
  }));
  // Messages are read piecewise and measured here, so that an oversized one is refused with a
  // reason instead of failing the stream.
  ws_.read_message_max(0);
  ws_.binary(true);
  ws_.async_accept(request, beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
}

void WebSocketSession::OnAccept(beast::error_code ec) {
  if (ec) {
    spdlog::debug("{}: WebSocket handshake failed: {}", remote_, ec.message());
    return;
  }
  open_ = true;
  heard_ = true;
  loop_.Watch(this);
  Queue(WelcomeFrame(context_.config.limits));
  DoRead();
}

void WebSocketSession::DoRead() {
  // At most one byte past the limit is ever held: enough to know the frame is too big.
  std::size_t room = std::min<std::size_t>(buffer_.max_size() - buffer_.size(), ws_.read_size_hint(kFirstReadBytes));
  ws_.async_read_some(buffer_.prepare(room),
                      beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
}

void WebSocketSession::OnRead(beast::error_code ec, std::size_t bytes) {
  buffer_.commit(bytes);
  if (ec) {
    if (!IsNormalEnd(ec)) spdlog::info("{}: read failed: {}", remote_, ec.message());
    Detach();
    return;
  }
  if (!open_) return;  // closing: what still arrives is not served
  heard_ = true;
  if (buffer_.size() > static_cast<std::size_t>(context_.config.limits.max_frame_bytes)) {
    Close(close_code::too_big,
          "frame larger than " + std::to_string(context_.config.limits.max_frame_bytes) + " bytes");
    return;
  }
  if (!ws_.is_message_done()) {
    DoRead();
    return;
  }
  if (!ws_.got_binary()) {
    Close(close_code::unknown_data, "binary frames only");
    return;
  }
  if (!budget_.Take(TokenBucket::Clock::now())) {
    Close(close_code::policy_error, "too many requests");
    return;
  }
  auto data = buffer_.cdata();
  std::string_view frame(static_cast<const char*>(data.data()), data.size());
  ThreadLink::Up up;
  wire::ClientMessage& message = up.message;
  std::string error;
  bool ok = codec::DecodeClientFrame(frame, context_.config.limits, &message, &error);
  buffer_.consume(buffer_.size());
  if (buffer_.capacity() > kKeptReadBytes) buffer_.shrink_to_fit();
  if (!ok) {
    Close(close_code::protocol_error, error);
    return;
  }
  if (ThreadLink* link = loop_.link()) {
    up.session = shared_from_this();
    link->ToWorld(loop_.lane(), std::move(up));
    DoRead();
    return;
  }
  std::string refusal = Dispatch(connection_, message);
  if (!refusal.empty()) {
    Close(close_code::policy_error, refusal);
    return;
  }
  DoRead();
}

void WebSocketSession::Send(Frame frame) {
  if (ThreadLink* link = loop_.link()) {
    link->ToConnection(loop_.lane(), ThreadLink::Down{shared_from_this(), std::move(frame)});
    return;
  }
  Queue(std::move(frame));
}

void WebSocketSession::Queue(Frame frame) {
  if (!open_) return;
  if (queued_bytes_ + frame->size() > static_cast<std::size_t>(context_.config.send_queue_bytes)) {
    // Never from inside the shared state's loop: the drop leaves the shared state.
    boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Drop("send queue full"); });
    open_ = false;
    return;
  }
  queued_bytes_ += frame->size();
  queue_.push_back(std::move(frame));
  if (!writing_ && !flush_posted_) {
    // Whatever else is queued before the loop comes round again leaves in the same write.
    flush_posted_ = true;
    loop_.FlushLater(shared_from_this());
  }
}

void WebSocketSession::OnIdleTick() {
  if (!open_) return;
  if (heard_) {
    heard_ = false;
    silent_ticks_ = 0;
    return;
  }
  ++silent_ticks_;
  if (silent_ticks_ == 2) {  // half the time-out without a word: ask for a pong
    if (ping_pending_) return;  // the last one is still waiting behind a write
    ping_pending_ = true;
    ws_.async_ping({}, [self = shared_from_this()](beast::error_code) { self->ping_pending_ = false; });
  } else if (silent_ticks_ >= 4) {
    spdlog::debug("{}: idle for {} ms, dropped", remote_, context_.config.idle_timeout_ms);
    open_ = false;
    loop_.Unwatch(this);
    Detach();
    beast::get_lowest_layer(ws_).close();
  }
}

void WebSocketSession::Flush() {
  flush_posted_ = false;
  if (!open_ || !ws_.is_open()) {  // closing: the close frame goes next, nothing after it
    for (const Frame& frame : queue_) queued_bytes_ -= frame->size();
    queue_.clear();
    return;
  }
  if (writing_ || queue_.empty()) return;
  writing_ = true;
  batch_.swap(queue_);
  headers_.resize(batch_.size());
  gather_.clear();
  for (std::size_t i = 0; i < batch_.size(); ++i) {
    std::size_t length = BinaryFrameHeader(batch_[i]->size(), headers_[i]);
    gather_.emplace_back(headers_[i].data(), length);
    gather_.emplace_back(batch_[i]->data(), batch_[i]->size());
  }
  ws_.next_layer().Write(std::span<const boost::asio::const_buffer>(gather_),
                         [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                           self->OnWrite(ec, bytes);
                         });
}

void WebSocketSession::OnWrite(beast::error_code ec, std::size_t) {
  writing_ = false;
  if (ec) {
    if (!IsNormalEnd(ec)) spdlog::info("{}: write failed: {}", remote_, ec.message());
    Detach();
    return;
  }
  for (const Frame& frame : batch_) queued_bytes_ -= frame->size();
  batch_.clear();
  if (!open_) {  // closing: the close frame goes next, nothing after it
    queue_.clear();
    queued_bytes_ = 0;
    return;
  }
  if (!queue_.empty()) Flush();
}

void WebSocketSession::Kick(std::string reason) {
  if (ThreadLink* link = loop_.link()) {
    link->ToConnection(loop_.lane(), ThreadLink::Down{shared_from_this(), nullptr, ThreadLink::Down::Kind::kClose,
                                                      std::move(reason)});
    return;
  }
  boost::asio::post(ws_.get_executor(), [self = shared_from_this(), reason = std::move(reason)] {
    self->Close(close_code::policy_error, reason);
  });
}

void WebSocketSession::CloseForShutdown() {
  auto self = weak_from_this().lock();
  if (!self) return;  // being destroyed
  boost::asio::post(ws_.get_executor(), [self = std::move(self)] { self->Close(close_code::going_away, "server shutting down"); });
}

void WebSocketSession::CloseFromWorld(std::string reason) { Close(close_code::policy_error, std::move(reason)); }

void WebSocketSession::ServeOnWorld(const wire::ClientMessage& message) {
  if (world_ended_) return;
  std::string refusal = Dispatch(connection_, message);
  if (refusal.empty()) return;
  EndOnWorld();
  loop_.link()->ToConnection(loop_.lane(), ThreadLink::Down{shared_from_this(), nullptr,
                                                            ThreadLink::Down::Kind::kClose, std::move(refusal)});
}

void WebSocketSession::EndOnWorld() {
  world_ended_ = true;
  if (connection_.user == kNoUser) return;
  UserId user = connection_.user;
  connection_.user = kNoUser;
  context_.world.Disconnect(user);
}

void WebSocketSession::Close(close_code code, std::string reason) {
  if (!open_) return;
  open_ = false;
  if (code != close_code::going_away) spdlog::info("{}: closed: {}", remote_, reason);
  Detach();
  if (reason.size() > 120) reason.resize(120);  // a close frame's reason has room for 123 bytes
  ws_.async_close(websocket::close_reason(code, reason), [self = shared_from_this()](beast::error_code) {
    beast::get_lowest_layer(self->ws_).close();
  });
}

void WebSocketSession::Drop(const char* why) {
  spdlog::info("{}: dropped: {}", remote_, why);
  open_ = false;
  Detach();
  beast::get_lowest_layer(ws_).close();
}

void WebSocketSession::Detach() {
  loop_.Unwatch(this);
  if (ThreadLink* link = loop_.link()) {
    if (end_told_) return;
    end_told_ = true;
    ThreadLink::Up up;
    up.session = shared_from_this();
    up.ended = true;
    link->ToWorld(loop_.lane(), std::move(up));
    return;
  }
  if (connection_.user == kNoUser) return;
  UserId user = connection_.user;
  connection_.user = kNoUser;
  context_.world.Disconnect(user);
}

}  // namespace ludo::game
