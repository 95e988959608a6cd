// ScriptedHttpServer: a small HTTP/1.1 server on a loopback port for the account layer's tests. It
// records every request as it arrived and answers each with what the test's handler returns (by
// default 200 and "{}"). One connection at a time, one request per connection, on its own thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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
  };
  using Handler = std::function<Reply(const Received&)>;

  ScriptedHttpServer();
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "") const;

  void SetHandler(Handler handler);
  std::vector<Received> received() const;

 private:
  void Serve();
  void Answer(int socket);

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<Received> received_;
  bool stopping_ = false;
  std::thread thread_;
};

// Undoes application/x-www-form-urlencoded ('+' is a space, %XX a byte).
std::string FormDecode(const std::string& text);

}  // namespace ludo::testing
