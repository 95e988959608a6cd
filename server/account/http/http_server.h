// A small multi-threaded HTTP/1.1 server on Boost.Beast: a listener, one session per connection
// (keep-alive, read time-out, body limit), and a handler that turns each request into an answer.
//
// The handler is called on the I/O thread that read the request and must not wait for other threads
// or the network: it answers at once (its own short work included) or hands the request to other
// threads, which answer later through the reply callback. While a request waits for its answer the
// session reads nothing more from its connection. Each I/O thread runs an event loop of its own;
// connections are dealt to the loops in turn and stay on theirs, so a connection's handlers never run
// on two threads and need no strand. Answers are written from the connection's loop after the pass
// that produced them, so the answers of one pass leave together.
//
// Framing: a request with a Transfer-Encoding other than exactly "chunked" is answered 400 and the
// connection closed (its body cannot be delimited, so nothing after it can be trusted as a request).
// Connections: at most `max_connections` at once; one more is answered 503 and closed. When accept
// fails (descriptors exhausted) the listener waits, doubling the wait up to a second, and logs one
// line when such an episode begins and one when it ends (a failure within a second of that end
// continues the episode without a new first line).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/beast/http.hpp>

namespace ludo::account {

namespace http = boost::beast::http;

using HttpRequest = http::request<http::string_body>;
using HttpResponse = http::response<http::string_body>;

struct HttpLimits {
  std::size_t max_body_bytes = 4 << 20;
  std::size_t max_header_bytes = 16 << 10;
  int read_timeout_seconds = 30;
  std::size_t max_connections = 1000;
};

// Delivers the answer of one request (status, content type and body; the server sets the version,
// keep-alive and content length). May be called from any thread, exactly once.
using HttpReply = std::function<void(HttpResponse)>;

// Receives the request and the peer's address ("127.0.0.1") on an I/O thread; must not block.
using HttpHandler = std::function<void(std::shared_ptr<const HttpRequest>, const std::string& peer, HttpReply)>;

class HttpServer {
 public:
  HttpServer(std::string host, std::uint16_t port, HttpLimits limits, HttpHandler handler);
  ~HttpServer();

  // Binds and listens; returns false and sets `error` when the address cannot be bound.
  bool Listen(std::string* error);
  // The port actually bound (useful with port 0).
  std::uint16_t port() const;
  // Runs the I/O threads until Stop(); returns when they have ended.
  void Run(int threads);
  // Thread-safe: stops accepting and ends Run().
  void Stop();
  // Connections open now.
  std::size_t connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludo::account
