/*
 * Runs a blocking accept loop on one background thread and answers each connection on a thread of
 * its own. The request records, counters and flags shared by these threads and the test sit behind
 * one mutex, and a single condition variable wakes the handlers that wait. A request is recorded
 * before it is answered, so a test can look at it while its reply is still held back. Shutdown
 * sets a flag, wakes the waiters and the accept call, then joins the threads.
 */
#include "platform/curl/test_http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace ludo {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

// Keeps the Asio types out of the header. `context` must stay above `acceptor`, which is built
// from it.
struct TestHttpServer::Impl {
  net::io_context context;
  tcp::acceptor acceptor{context};
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  // Port 0 lets the system pick a free port; the number is read back once the socket is listening.
  tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  port_ = impl_->acceptor.local_endpoint().port();
  // Started last, because the loop uses the listening acceptor at once.
  acceptor_thread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Wake the blocking accept with one last connection.
  boost::system::error_code ignored;
  net::io_context context;
  tcp::socket waker(context);
  waker.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_), ignored);
  // Joined first and without the mutex: afterwards nothing adds to `connections_`, and handlers
  // still need the lock to finish.
  acceptor_thread_.join();
  for (auto& thread : connections_) thread.join();
}

std::string TestHttpServer::Url(const std::string& path_and_query) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path_and_query;
}

std::vector<TestHttpServer::Received> TestHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int TestHttpServer::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void TestHttpServer::ReleaseHeld() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

int TestHttpServer::UnusedPort() {
  net::io_context context;
  tcp::acceptor acceptor(context, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();  // closed again when `acceptor` goes
}

void TestHttpServer::AcceptLoop() {
  for (;;) {
    auto socket = std::make_shared<tcp::socket>(impl_->context);
    boost::system::error_code error;
    impl_->acceptor.accept(*socket, error);
    // Locked only after accept returns, so handlers and getters are not shut out while the loop
    // waits for a client.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (error) continue;
    connections_.emplace_back([this, socket] { Serve(socket.get()); });
  }
}

void TestHttpServer::Serve(void* raw_socket) {
  auto& socket = *static_cast<tcp::socket*>(raw_socket);
  boost::beast::flat_buffer buffer;
  http::request<http::string_body> request;
  boost::system::error_code error;
  http::read(socket, buffer, request, error);
  if (error) return;

  Received got{std::string(request.method_string()), std::string(request.target()), {},
               request.body()};
  for (const auto& field : request) {
    std::string name(field.name_string());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A header that occurs twice keeps its last value.
    got.headers[name] = std::string(field.value());
  }
  // Copied because `got` is moved into the record before the path is examined.
  const std::string target = got.target;

  http::response<http::string_body> response{http::status::ok, request.version()};
  response.set(http::field::content_type, "text/plain");
  response.body() = "ok";
  {
    std::unique_lock lock(mutex_);
    received_.push_back(std::move(got));
    if (target.rfind("/hold", 0) == 0) {
      ++held_;
      // Waiting gives up the mutex, so ReleaseHeld() can get in. `released_` stays set, so later
      // holds pass straight through.
      changed_.wait(lock, [this] { return released_ || stopping_; });
      response.body() = "held";
    } else if (target.rfind("/pair", 0) == 0) {
      ++pair_arrivals_;
      changed_.notify_all();
      // The first arrival waits at count 1; the second makes it 2 and wakes it. The count never
      // drops, so a third request is paired at once.
      bool paired = changed_.wait_for(lock, std::chrono::seconds(10),
                                      [this] { return pair_arrivals_ >= 2 || stopping_; });
      if (!paired) response.result(http::status::gateway_timeout);
      response.body() = paired ? "paired" : "alone";
    } else if (target == "/redirect") {
      response.result(http::status::found);
      response.set(http::field::location, "/landed");
      response.body() = "";
    } else if (target == "/status/500") {
      response.result(http::status::internal_server_error);
      response.set(http::field::content_type, "application/json");
      response.body() = R"({"success":"true"})";
    }
  }
  response.keep_alive(false);
  // Derives Content-Length from the body, so it must follow the last change to it.
  response.prepare_payload();
  http::write(socket, response, error);
  socket.shutdown(tcp::socket::shutdown_both, error);
}

}  // namespace ludo
