// A small HTTP/1.1 server on a loopback port for the HTTP client's tests. It records every request
// and answers by path:
//   /redirect        302 to /landed
//   /status/500      500 with a JSON body
//   /hold...         waits until ReleaseHeld() (or shutdown), then 200 "held"
//   /pair...         waits until a second /pair request has arrived, then 200 "paired" to both
//                    (504 "alone" when no partner comes within ten seconds)
//   anything else    200 "ok"
// One thread per connection; each connection carries one request.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludo {

class TestHttpServer {
 public:
  struct Received {
    std::string method;
    std::string target;                          // path and query as they arrived
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  TestHttpServer();
  ~TestHttpServer();

  int port() const { return port_; }
  std::string Url(const std::string& path_and_query) const;

  std::vector<Received> received() const;
  int held() const;
  void ReleaseHeld();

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
  std::vector<Received> received_;
  int held_ = 0;
  bool released_ = false;
  int pair_arrivals_ = 0;
  bool stopping_ = false;
  std::thread acceptor_thread_;
  std::vector<std::thread> connections_;
};

}  // namespace ludo
