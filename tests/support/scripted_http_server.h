// ScriptedHttpServer: a small HTTP/1.1 server on a loopback port for tests of HTTP clients. It
// records every request as it arrived and answers each with what the test's handler returns (by
// default 200 and "{}" as JSON). Each connection carries one request and is served on its own
// thread, so requests can be in flight together: a handler may hold its request until the test
// releases it, or wait until other requests have arrived. Stopping releases every handler waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ludo::testing {

class ScriptedHttpServer {
 public:
  struct Received {
    std::string method;
    std::string target;                          // path and query as they arrived
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // more fields, as given
  };
  using Handler = std::function<Reply(const Received&)>;

  ScriptedHttpServer();
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "") const;

  // Answers the requests from now on; called on the connection's thread, without a lock held.
  void SetHandler(Handler handler);
  std::vector<Received> received() const;

  // For handlers: blocks until ReleaseHeld() (or the server stops). held() counts the requests
  // that have come here, released or not.
  void Hold();
  int held() const;
  void ReleaseHeld();
  // For handlers: blocks until `done` holds for the requests received so far, `timeout` passes or
  // the server stops; whether `done` held.
  bool AwaitReceived(const std::function<bool(const std::vector<Received>&)>& done, std::chrono::milliseconds timeout);

  // A loopback port that nothing listens on.
  static int UnusedPort();

 private:
  struct Impl;
  void AcceptLoop();
  void Serve(void* socket);

  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Handler handler_;
  std::vector<Received> received_;
  int held_ = 0;
  bool released_ = false;
  bool stopping_ = false;
  std::thread acceptor_thread_;
  std::vector<std::thread> connections_;
};

// Undoes application/x-www-form-urlencoded ('+' is a space, %XX a byte).
std::string FormDecode(const std::string& text);

}  // namespace ludo::testing
