// Accepts TCP connections and hands each to a `HandshakeSession`.
#pragma once

#include <memory>

#include <boost/asio/ip/tcp.hpp>

#include "server/game/server_context.h"

namespace ludo::game {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(boost::asio::io_context& ioc, ServerContext& context);

  // Binds and listens on `endpoint`. False with `error` set when the address cannot be used.
  bool Open(const boost::asio::ip::tcp::endpoint& endpoint, std::string* error);
  // The bound port (useful when 0 was asked for).
  std::uint16_t port() const;

  void Run();
  void Stop();

 private:
  void DoAccept();
  void OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

  boost::asio::io_context& ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  ServerContext& context_;
};

}  // namespace ludo::game
