/*
 * Accepts connections on one thread and serves each on a thread of its own. mutex_ guards the
 * handler, the record of requests, the hold and stop flags and the list of threads; changed_ is
 * signalled when a request is recorded, held requests are released or the server stops. Serve
 * records a request before it calls the handler, so a handler waiting in AwaitReceived sees its
 * own request too. The destructor sets the stop flag, wakes all waiters and then joins every
 * thread.
 */
#include "tests/support/scripted_http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>

namespace ludo::testing {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

// Keeps the Boost types out of the header. The acceptor is built from the context, so the context
// has to be declared first.
struct ScriptedHttpServer::Impl {
  net::io_context context;
  tcp::acceptor acceptor{context};
};

ScriptedHttpServer::ScriptedHttpServer() : impl_(std::make_unique<Impl>()) {
  tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  port_ = impl_->acceptor.local_endpoint().port();
  // Started last, when the acceptor is listening and port_ is known.
  acceptor_thread_ = std::thread([this] { AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  {
    std::lock_guard lock(mutex_);
    // Set before the waking connection is made, so the accept loop finds it when accept returns.
    stopping_ = true;
  }
  changed_.notify_all();
  // Wake the blocking accept with one last connection.
  boost::system::error_code ignored;
  net::io_context context;
  tcp::socket waker(context);
  waker.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)), ignored);
  // Joined first: this thread adds to connections_, so the list is final once it has ended.
  acceptor_thread_.join();
  for (auto& thread : connections_) thread.join();
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptedHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<ScriptedHttpServer::Received> ScriptedHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void ScriptedHttpServer::Hold() {
  std::unique_lock lock(mutex_);
  // Counted before the wait, so a test can watch held() to learn that a request has arrived here.
  ++held_;
  changed_.wait(lock, [this] { return released_ || stopping_; });
}

int ScriptedHttpServer::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void ScriptedHttpServer::ReleaseHeld() {
  {
    std::lock_guard lock(mutex_);
    // Stays set: a Hold that comes later returns at once.
    released_ = true;
  }
  changed_.notify_all();
}

bool ScriptedHttpServer::AwaitReceived(const std::function<bool(const std::vector<Received>&)>& done,
                                       std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // `done` runs with mutex_ held and must not call received(), held() or another method that locks
  // it.
  changed_.wait_for(lock, timeout, [&] { return stopping_ || done(received_); });
  return done(received_);
}

int ScriptedHttpServer::UnusedPort() {
  net::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();  // closed again when `acceptor` goes
}

void ScriptedHttpServer::AcceptLoop() {
  for (;;) {
    auto socket = std::make_shared<tcp::socket>(impl_->context);
    boost::system::error_code error;
    impl_->acceptor.accept(*socket, error);
    // Taken after accept has returned; holding it while blocked there would stall the handlers and
    // the test.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (error) continue;
    // The thread's copy of the shared pointer keeps the socket alive until Serve returns.
    connections_.emplace_back([this, socket] { Serve(socket.get()); });
  }
}

void ScriptedHttpServer::Serve(void* raw_socket) {
  auto& socket = *static_cast<tcp::socket*>(raw_socket);
  boost::beast::flat_buffer buffer;
  http::request_parser<http::string_body> parser;
  parser.body_limit(64u << 20);  // pictures sent as form fields are large
  boost::system::error_code error;
  http::read(socket, buffer, parser, error);
  // A request that is cut off or malformed is neither recorded nor answered.
  if (error) return;
  const http::request<http::string_body>& request = parser.get();

  Received got{std::string(request.method_string()), std::string(request.target()), {}, request.body()};
  for (const auto& field : request) {
    std::string name(field.name_string());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // When a field is repeated, its last value is kept.
    got.headers[name] = std::string(field.value());
  }
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    received_.push_back(got);
    // Copied so that it runs without the lock: it may call Hold or AwaitReceived, and SetHandler
    // can replace it meanwhile.
    handler = handler_;
  }
  changed_.notify_all();
  const Reply reply = handler ? handler(got) : Reply{};

  http::response<http::string_body> response;
  response.version(request.version());
  response.result(static_cast<unsigned>(reply.status));
  response.set(http::field::content_type, reply.content_type);
  for (const auto& [name, value] : reply.headers) response.set(name, value);
  response.body() = reply.body;
  response.keep_alive(false);
  // Sets Content-Length from the body, so it has to follow the body.
  response.prepare_payload();
  http::write(socket, response, error);
  socket.shutdown(tcp::socket::shutdown_both, error);
}

// Works in one pass, so decoded text is not decoded again: "a+b%21" becomes "a b!" and "%252B"
// becomes "%2B". A '%' with fewer than two characters after it is copied as it is.
std::string FormDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace ludo::testing
