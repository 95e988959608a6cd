/*
 * Accepts WebSocket connections on one thread and sends the messages of each back to it. A session
 * keeps a read pending while at most one write runs, and the queue between them holds messages
 * until they are written. The handlers capture a shared_ptr to the session, so it lives as long as
 * an operation is outstanding and goes away once reading and writing have both stopped.
 */
#include "bench/game/echo_server.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace ludo::bench {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

class EchoSession : public std::enable_shared_from_this<EchoSession> {
 public:
  explicit EchoSession(tcp::socket&& socket) : ws_(std::move(socket)) {}

  void Run() {
    ws_.binary(true);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->DoRead();
    });
  }

 private:
  void DoRead() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      self->queue_.push_back(beast::buffers_to_string(self->buffer_.data()));
      self->buffer_.consume(self->buffer_.size());
      // A size of 1 means the queue was empty before this message, so no write is running and one
      // must start. At 2 or more the running write's handler goes on to the next message; Beast
      // allows only one async_write at a time on a stream.
      if (self->queue_.size() == 1) self->DoWrite();
      self->DoRead();
    });
  }
  void DoWrite() {
    ws_.async_write(net::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      // The write uses the front string's bytes until it completes, so the string is removed only
      // here.
      self->queue_.pop_front();
      if (!self->queue_.empty()) self->DoWrite();
    });
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
};

void Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept([&acceptor](beast::error_code ec, tcp::socket socket) {
    if (!ec) {
      socket.set_option(tcp::no_delay(true));
      std::make_shared<EchoSession>(std::move(socket))->Run();
    }
    Accept(acceptor);
  });
}

}  // namespace

void RunEchoServer(std::uint16_t port) {
  net::io_context ioc(1);
  tcp::acceptor acceptor(ioc, {net::ip::make_address("127.0.0.1"), port});
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(acceptor.local_endpoint().port()));
  std::fflush(stdout);
  Accept(acceptor);
  ioc.run();
  std::exit(0);
}

}  // namespace ludo::bench
