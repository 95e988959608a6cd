/*
 * Runs a chain of single accepts: `OnAccept` starts the next one itself, or after a failure leaves
 * that to the timer in `AcceptFailed`. The pending handler holds a `shared_ptr` to the listener,
 * and closing the acceptor in `Stop` breaks the chain.
 */
#include "server/game/listener.h"

#include <algorithm>

#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <spdlog/spdlog.h>

#include "server/game/handshake_session.h"

namespace ludo::game {

namespace net = boost::asio;
using net::ip::tcp;

Listener::Listener(net::io_context& ioc, ServerContext& context, std::vector<NetworkLoop*> loops)
    : ioc_(ioc), acceptor_(ioc), context_(context), loops_(std::move(loops)), backoff_(ioc) {}

bool Listener::Open(const tcp::endpoint& endpoint, std::string* error) {
  boost::system::error_code ec;
  acceptor_.open(endpoint.protocol(), ec);
  // Each step runs only if the one before succeeded, so `ec` keeps the first failure.
  if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot listen on " + endpoint.address().to_string() + ":" +
             std::to_string(endpoint.port()) + ": " + ec.message();
    return false;
  }
  return true;
}

std::uint16_t Listener::port() const {
  boost::system::error_code ec;
  return acceptor_.local_endpoint(ec).port();
}

void Listener::Run() { DoAccept(); }

void Listener::Stop() {
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  backoff_.cancel();
}

void Listener::DoAccept() {
  // The socket belongs to the loop that will serve it.
  acceptor_.async_accept(loops_[next_loop_]->io_context(),
                         boost::beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAccept(boost::system::error_code ec, tcp::socket socket) {
  // An accept may have completed just before `Stop` closed the acceptor; its socket is dropped
  // here.
  if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) return AcceptFailed(ec);
  if (backoff_ms_) {
    spdlog::info("accepting connections again after {} failed accepts", failed_accepts_);
    backoff_ms_ = 0;
    failed_accepts_ = 0;
  }
  boost::system::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  // `next_loop_` has not moved since `DoAccept`, so this is the loop the socket was created on.
  // With three loops the turns go 0, 1, 2, 0; a failed accept does not use one up.
  NetworkLoop& loop = *loops_[next_loop_];
  next_loop_ = (next_loop_ + 1) % loops_.size();
  if (&loop.io_context() == &ioc_) {
    std::make_shared<HandshakeSession>(std::move(socket), context_, loop)->Run();
  } else {
    // The session is created and started on the thread of its own loop.
    net::post(loop.io_context(), [this, self = shared_from_this(), &loop, s = std::move(socket)]() mutable {
      std::make_shared<HandshakeSession>(std::move(s), context_, loop)->Run();
    });
  }
  DoAccept();
}

void Listener::AcceptFailed(boost::system::error_code ec) {
  ++failed_accepts_;
  if (!backoff_ms_) {
    spdlog::warn("accept failed: {}; waiting before accepting again", ec.message());
    backoff_ms_ = 10;
  } else {
    // The waits run 10, 20, 40 and so on to 640, then stay at 1000 ms.
    backoff_ms_ = std::min(1000, backoff_ms_ * 2);
  }
  backoff_.expires_after(std::chrono::milliseconds(backoff_ms_));
  backoff_.async_wait([self = shared_from_this()](boost::system::error_code wait_ec) {
    if (wait_ec || !self->acceptor_.is_open()) return;
    self->DoAccept();
  });
}

}  // namespace ludo::game
