// TcpProxy: a loopback TCP relay between a client under test and a server, for cutting the
// client's connections under it. It listens on 127.0.0.1 on a free port and relays every accepted
// connection to the target port, both ways, on one thread of its own. ResetAll() ends every relayed
// connection as a broken network does: SO_LINGER 0 then close, so both ends get a TCP reset (RST)
// instead of an orderly close. Freeze(true) stops relaying while keeping every connection open, as a
// network that silently drops everything does. The proxy keeps listening; new connections are
// relayed again.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ludo::testing {

class TcpProxy {
 public:
  explicit TcpProxy(int target_port);
  ~TcpProxy();
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;

  // The port to connect to; 0 when the proxy could not listen.
  int port() const { return port_; }
  // Connections accepted so far.
  int accepted() const { return accepted_.load(); }
  // Bytes relayed from the server to clients so far.
  long long toClient() const { return to_client_.load(); }
  // Resets every relayed connection, both sides; returns how many there were.
  int ResetAll();
  // While frozen nothing is relayed either way (what arrives waits in the kernel's buffers).
  void Freeze(bool frozen) { frozen_ = frozen; }

 private:
  struct Pair {
    int client = -1, server = -1;
  };
  void Run();

  int target_;
  int listen_fd_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};  // tells the relay thread to stop or to pick up a reset
  std::atomic<bool> stop_{false};
  std::atomic<bool> frozen_{false};
  std::atomic<int> accepted_{0};
  std::atomic<long long> to_client_{0};
  std::mutex mutex_;
  std::vector<Pair> pairs_;  // guarded by mutex_
  bool reset_ = false;       // guarded by mutex_: reset every pair at the next turn of the loop
  int reset_count_ = 0;      // guarded by mutex_
  std::thread thread_;
};

}  // namespace ludo::testing
