#include "server/game/listener.h"

#include <algorithm>

#include <boost/beast/core/bind_handler.hpp>
#include <spdlog/spdlog.h>

#include "server/game/handshake_session.h"

namespace ludo::game {

namespace net = boost::asio;
using net::ip::tcp;

Listener::Listener(net::io_context& ioc, ServerContext& context)
    : ioc_(ioc), acceptor_(ioc), context_(context), backoff_(ioc) {}

bool Listener::Open(const tcp::endpoint& endpoint, std::string* error) {
  boost::system::error_code ec;
  acceptor_.open(endpoint.protocol(), ec);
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
  acceptor_.async_accept(ioc_, boost::beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
}

void Listener::OnAccept(boost::system::error_code ec, tcp::socket socket) {
  if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) return AcceptFailed(ec);
  if (backoff_ms_) {
    spdlog::info("accepting connections again after {} failed accepts", failed_accepts_);
    backoff_ms_ = 0;
    failed_accepts_ = 0;
  }
  boost::system::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  std::make_shared<HandshakeSession>(std::move(socket), context_)->Run();
  DoAccept();
}

void Listener::AcceptFailed(boost::system::error_code ec) {
  ++failed_accepts_;
  if (!backoff_ms_) {
    spdlog::warn("accept failed: {}; waiting before accepting again", ec.message());
    backoff_ms_ = 10;
  } else {
    backoff_ms_ = std::min(1000, backoff_ms_ * 2);
  }
  backoff_.expires_after(std::chrono::milliseconds(backoff_ms_));
  backoff_.async_wait([self = shared_from_this()](boost::system::error_code wait_ec) {
    if (wait_ec || !self->acceptor_.is_open()) return;
    self->DoAccept();
  });
}

}  // namespace ludo::game
