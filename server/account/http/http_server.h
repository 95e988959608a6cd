// A small multi-threaded HTTP/1.1 server on Boost.Beast: a listener, one session per connection
// (keep-alive, read time-out, body limit), and a handler that turns each request into an answer.
//
// The handler runs on the I/O thread that read the request and may block (store calls); the server
// runs `threads` I/O threads so that one slow request does not hold up the others.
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
};

// Receives the request and the peer's address ("127.0.0.1"); returns the answer (status, content
// type and body; the server sets the version, keep-alive and content length).
using HttpHandler = std::function<HttpResponse(const HttpRequest&, const std::string& peer)>;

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludo::account
