// The first stage of a connection: read the HTTP request that should open a WebSocket.
//
// A WebSocket upgrade request is handed to a new `WebSocketSession`. Anything else (garbage bytes,
// a plain HTTP request, a request too large) is answered "400 Bad Request" with the reason in the
// body, and the connection is closed. Nothing of it reaches the shared state. The whole stage, and
// the WebSocket handshake after it, must finish within the handshake time-out.
#pragma once

#include <memory>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/game/network_loop.h"
#include "server/game/server_context.h"

namespace ludo::game {

class HandshakeSession : public std::enable_shared_from_this<HandshakeSession>, public Closable {
 public:
  HandshakeSession(boost::asio::ip::tcp::socket&& socket, ServerContext& context, NetworkLoop& loop);
  ~HandshakeSession();

  void Run();
  void CloseForShutdown() override;

 private:
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  void Refuse(std::string reason);

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  boost::beast::http::request_parser<boost::beast::http::string_body> parser_;
  std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
  ServerContext& context_;
  NetworkLoop& loop_;
  bool registered_ = false;
};

}  // namespace ludo::game
