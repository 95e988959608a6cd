/*
 * Reads one HTTP request under a deadline and ends it in one of three ways: a new
 * `WebSocketSession` takes over the stream, `Refuse` writes a 400, or the connection is dropped
 * silently. `Run` first takes a place in the registry, then starts the read that leads to
 * `OnRead`. The pending handlers hold the `shared_ptr` that keeps the session alive, so it goes
 * when a handler returns without starting another step.
 */
#include "server/game/handshake_session.h"

#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/spdlog.h>

#include "server/game/websocket_session.h"

namespace ludo::game {

namespace beast = boost::beast;
namespace http = beast::http;

HandshakeSession::HandshakeSession(boost::asio::ip::tcp::socket&& socket, ServerContext& context, NetworkLoop& loop)
    : stream_(std::move(socket)), buffer_(8 * 1024), context_(context), loop_(loop) {
  parser_.header_limit(8 * 1024);
  parser_.body_limit(1024);
}

HandshakeSession::~HandshakeSession() {
  // A session that was turned away, or has passed its connection on, holds no place to give back.
  if (registered_) context_.registry.Remove(this);
}

void HandshakeSession::Run() {
  registered_ = context_.registry.Add(this);
  if (!registered_) {
    Refuse(context_.registry.stopping() ? "server shutting down" : "server full");
    return;
  }
  stream_.expires_after(std::chrono::milliseconds(context_.config.handshake_timeout_ms));
  http::async_read(stream_, buffer_, parser_,
                   beast::bind_front_handler(&HandshakeSession::OnRead, shared_from_this()));
}

void HandshakeSession::CloseForShutdown() {
  auto self = weak_from_this().lock();
  if (!self) return;  // being destroyed
  // Posted, because the caller may be on another thread than the one serving this stream.
  boost::asio::post(stream_.get_executor(), [self = std::move(self)] {
    beast::error_code ignored;
    self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    self->stream_.close();
  });
}

void HandshakeSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
      ec == boost::asio::error::operation_aborted || ec == boost::asio::error::connection_reset ||
      ec == boost::asio::error::bad_descriptor) {
    return;  // gone or silent: nobody to answer
  }
  if (ec) {
    Refuse("not a WebSocket handshake: " + ec.message());
    return;
  }
  if (!beast::websocket::is_upgrade(parser_.get())) {
    Refuse("expected a WebSocket upgrade request");
    return;
  }
  // The place is given up before the new session starts; clearing the flag keeps the destructor
  // from removing it twice.
  if (registered_) {
    context_.registry.Remove(this);
    registered_ = false;
  }
  std::make_shared<WebSocketSession>(std::move(stream_), context_, loop_)->Run(parser_.release());
}

void HandshakeSession::Refuse(std::string reason) {
  beast::error_code ignored;
  auto endpoint = stream_.socket().remote_endpoint(ignored);
  spdlog::info("refused connection from {}: {}", endpoint.address().to_string(), reason);
  // Kept in a member because `async_write` holds a reference to it until the write completes.
  response_ = std::make_shared<http::response<http::string_body>>(http::status::bad_request, 11);
  response_->set(http::field::server, "ludo-game-server");
  response_->set(http::field::content_type, "text/plain");
  response_->set(http::field::connection, "close");
  response_->body() = std::move(reason) + "\n";
  // Computes Content-Length, so the body must be set first.
  response_->prepare_payload();
  // Replaces the handshake deadline, so a peer that does not read cannot hold the refusal open.
  stream_.expires_after(std::chrono::seconds(5));
  http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code, std::size_t) {
    beast::error_code ignored_ec;
    self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored_ec);
    self->stream_.close();
  });
}

}  // namespace ludo::game
