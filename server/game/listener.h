// Accepts TCP connections and hands each to a `HandshakeSession` on one of the network loops, dealt
// in turn.
//
// When accepting fails (out of descriptors and the like) the listener waits before trying again,
// doubling the wait up to a second, so the loop never spins; an episode of failures is logged once
// when it starts and once when accepting works again. Established connections are served meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/game/network_loop.h"
#include "server/game/server_context.h"

namespace ludo::game {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // The listener runs on `ioc`; `loops` (at least one) serve the connections.
  Listener(boost::asio::io_context& ioc, ServerContext& context, std::vector<NetworkLoop*> loops);

  // Binds and listens on `endpoint`. False with `error` set when the address cannot be used.
  bool Open(const boost::asio::ip::tcp::endpoint& endpoint, std::string* error);
  // The bound port (useful when 0 was asked for).
  std::uint16_t port() const;

  void Run();
  void Stop();

 private:
  void DoAccept();
  void OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);
  void AcceptFailed(boost::system::error_code ec);

  boost::asio::io_context& ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  ServerContext& context_;
  std::vector<NetworkLoop*> loops_;
  std::size_t next_loop_ = 0;
  boost::asio::steady_timer backoff_;
  int backoff_ms_ = 0;                 // 0: accepting normally; else the wait before the next try
  std::uint64_t failed_accepts_ = 0;   // in the current episode
};

}  // namespace ludo::game
