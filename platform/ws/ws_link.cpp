/*
 * Runs a connection as a chain of asynchronous steps in which each completion handler starts the
 * next: resolve, connect, handshake, then reads that renew themselves, with writes alongside. A
 * pending step holds a shared_ptr to the link, so the link stays alive after its owner lets go
 * until those handlers are gone. Errors lead to `Finish`, which acts once and leaves the final
 * note. Nothing moves unless the io_context is run.
 */
#include "platform/ws/ws_link.h"

namespace ludo::ws {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

WsLink::WsLink(net::io_context& ioc, LinkOptions options)
    : options_(options), resolver_(ioc), ws_(ioc), deadline_(ioc) {}

void WsLink::Start(const std::string& host, int port) {
  if (state_ != State::kIdle) return;
  state_ = State::kConnecting;
  host_header_ = host + ":" + std::to_string(port);
  deadline_.expires_after(options_.connect_timeout);
  deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
    // The expiry may already be queued when `OnHandshake` cancels the timer, so the state is
    // tested as well as `ec`.
    if (ec || self->state_ != State::kConnecting) return;
    self->timed_out_ = true;
    self->resolver_.cancel();
    beast::get_lowest_layer(self->ws_).close();
  });
  resolver_.async_resolve(host, std::to_string(port),
                          beast::bind_front_handler(&WsLink::OnResolve, shared_from_this()));
}

void WsLink::OnResolve(beast::error_code ec, net::ip::tcp::resolver::results_type results) {
  // `Close` may come when a successful completion is already queued, too late to cancel; `manual_`
  // then stops the chain here.
  if (ec || manual_) return Finish(ec ? ec : net::error::operation_aborted);
  beast::get_lowest_layer(ws_).async_connect(
      results, beast::bind_front_handler(&WsLink::OnConnect, shared_from_this()));
}

void WsLink::OnConnect(beast::error_code ec, const net::ip::tcp::endpoint&) {
  if (ec || manual_) return Finish(ec ? ec : net::error::operation_aborted);
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().set_option(net::ip::tcp::no_delay(true), ignored);
  websocket::stream_base::timeout timeout;
  timeout.handshake_timeout = options_.connect_timeout;
  timeout.idle_timeout = options_.idle_timeout;
  timeout.keep_alive_pings = true;
  ws_.set_option(timeout);
  ws_.read_message_max(options_.max_frame_bytes);
  ws_.binary(true);
  ws_.async_handshake(host_header_, "/", beast::bind_front_handler(&WsLink::OnHandshake, shared_from_this()));
}

void WsLink::OnHandshake(beast::error_code ec) {
  if (ec || manual_) return Finish(ec ? ec : net::error::operation_aborted);
  state_ = State::kOpen;
  deadline_.cancel();
  notes_.push_back({Note::kOpen, {}});
  DoRead();
  if (!outbox_.empty() && !writing_) DoWrite();
}

void WsLink::DoRead() {
  ws_.async_read(buffer_, beast::bind_front_handler(&WsLink::OnRead, shared_from_this()));
}

void WsLink::OnRead(beast::error_code ec, std::size_t) {
  if (ec) return Finish(ec);
  auto data = buffer_.cdata();
  notes_.push_back({Note::kFrame, std::string(static_cast<const char*>(data.data()), data.size())});
  // async_read appends to the buffer, so without this the next note would begin with the old
  // frame.
  buffer_.consume(buffer_.size());
  DoRead();
}

void WsLink::Send(std::string frame) {
  if (state_ != State::kOpen) return;
  outbox_.push_back(std::move(frame));
  if (!writing_) DoWrite();
}

void WsLink::DoWrite() {
  writing_ = true;
  // Beast allows one async_write at a time, and net::buffer only points at the front string, which
  // is why `OnWrite` pops it and not this method.
  ws_.async_write(net::buffer(outbox_.front()), beast::bind_front_handler(&WsLink::OnWrite, shared_from_this()));
}

void WsLink::OnWrite(beast::error_code ec, std::size_t) {
  writing_ = false;
  if (ec) return Finish(ec);
  outbox_.pop_front();
  // Once closing, no further write starts; frames still queued are dropped by `Finish`.
  if (state_ == State::kOpen && !outbox_.empty()) DoWrite();
}

void WsLink::Close() {
  if (state_ == State::kDone || manual_) return;
  manual_ = true;
  if (state_ == State::kConnecting) {
    resolver_.cancel();
    beast::get_lowest_layer(ws_).close();
    return;
  }
  if (state_ != State::kOpen) return;
  state_ = State::kClosing;
  ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code ec) {
    beast::get_lowest_layer(self->ws_).close();
    self->Finish(ec ? ec : websocket::error::closed);
  });
}

void WsLink::Finish(beast::error_code ec) {
  // After `Close` both the pending read and the close itself complete; the later one stops here.
  if (state_ == State::kDone) return;
  bool was_open = state_ == State::kOpen || state_ == State::kClosing;
  state_ = State::kDone;
  deadline_.cancel();
  outbox_.clear();
  beast::get_lowest_layer(ws_).close();
  if (!was_open) {
    std::string text = manual_ ? "connection cancelled" : timed_out_ ? "connection timed out" : ec.message();
    notes_.push_back({Note::kFailed, std::move(text)});
    return;
  }
  // A reset or an idle timeout keeps this word. `WsRealtimeClient::Translate` compares with it
  // exactly, so the two change together.
  std::string reason = "unknown";
  if (manual_) {
    reason = "manual";
  } else if (ec == websocket::error::closed) {
    const websocket::close_reason& cr = ws_.reason();
    reason = !cr.reason.empty() ? std::string(cr.reason.data(), cr.reason.size())
                                : "closed by the server (code " + std::to_string(cr.code) + ")";
  }
  notes_.push_back({Note::kClosed, std::move(reason)});
}

}  // namespace ludo::ws
