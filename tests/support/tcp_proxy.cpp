/*
 * One background thread runs a poll loop that accepts loopback connections, opens a matching
 * connection to the target port for each, and copies bytes between the two sockets of a pair.
 * Other threads never touch those sockets while the loop runs: they set flags, and a byte in the
 * wake pipe cuts the current poll short when a stop or reset is requested. The mutex guards the
 * pair list and the reset handshake, while the stop, freeze and counter fields are atomics. Each
 * turn handles a pending reset first, then polls, accepts at most one client, and relays.
 */
#include "tests/support/tcp_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace ludo::testing {
namespace {

void Abort(int fd) {
  if (fd < 0) return;
  linger l{};
  l.l_onoff = 1;
  l.l_linger = 0;  // close sends a reset, not a FIN
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(fd);
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Copies what is readable on `from` to `to` (blocking writes: loopback, small frames). False when
// `from` ended or failed.
bool Relay(int from, int to, std::atomic<long long>* counter) {
  // One read per call: with 20000 bytes waiting, this turn moves 16384 and the next poll reports
  // the remaining 3616.
  char buffer[16384];
  const ssize_t n = ::read(from, buffer, sizeof buffer);
  if (n <= 0) return false;
  ssize_t sent = 0;
  // A write may take only part of the data, so it resumes at the first unsent byte.
  while (sent < n) {
    const ssize_t w = ::write(to, buffer + sent, static_cast<std::size_t>(n - sent));
    if (w <= 0) return false;
    sent += w;
  }
  if (counter) *counter += n;
  return true;
}

}  // namespace

TcpProxy::TcpProxy(int target_port) : target_(target_port) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the kernel pick a free port, which getsockname then reads back into addr.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

TcpProxy::~TcpProxy() {
  stop_ = true;
  if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
  // Joining comes before the closes, so the loop cannot use a descriptor that is already closed.
  if (thread_.joinable()) thread_.join();
  for (const Pair& p : pairs_) {
    ::close(p.client);
    ::close(p.server);
  }
  for (int fd : {listen_fd_, wake_[0], wake_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

int TcpProxy::ResetAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  reset_ = true;
  (void)!::write(wake_[1], "x", 1);
  // The relay thread does the reset (it owns the sockets); wait for it, a few seconds at most.
  for (int i = 0; i < 500 && reset_; ++i) {
    // The relay thread needs this mutex to perform the reset, so it must be released while
    // waiting.
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock.lock();
  }
  return reset_count_;
}

void TcpProxy::Run() {
  while (!stop_) {
    std::vector<pollfd> fds;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (reset_) {
        reset_count_ = static_cast<int>(pairs_.size());
        for (const Pair& p : pairs_) {
          Abort(p.client);
          Abort(p.server);
        }
        pairs_.clear();
        reset_ = false;
      }
      fds.push_back({listen_fd_, POLLIN, 0});
      fds.push_back({wake_[0], POLLIN, 0});
      // With no events requested, poll still reports hangups and errors, but not waiting data.
      const short events = frozen_ ? 0 : POLLIN;
      for (const Pair& p : pairs_) {
        fds.push_back({p.client, events, 0});
        fds.push_back({p.server, events, 0});
      }
    }
    // Freeze does not write to the wake pipe, so the 200 ms timeout bounds how long a change can
    // go unnoticed.
    if (::poll(fds.data(), fds.size(), 200) < 0) continue;
    char drain[64];
    // The pipe is non-blocking, so this ends once it is empty, and several wake-ups merge into one
    // turn.
    while (::read(wake_[0], drain, sizeof drain) > 0) {
    }
    if (fds[0].revents & POLLIN) {
      const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        const int server = ConnectLoopback(target_);
        if (server < 0) {
          Abort(client);
        } else {
          int one = 1;
          ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          std::lock_guard<std::mutex> lock(mutex_);
          pairs_.push_back({client, server});
          ++accepted_;
        }
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (reset_) continue;  // the sockets polled are about to go
    // With two pairs polled, fds holds 6 entries, so (6 - 2) / 2 = 2 is the index of a pair
    // accepted this turn.
    std::vector<Pair> kept;
    for (std::size_t i = 2; i + 1 < fds.size(); i += 2) {
      const Pair p{fds[i].fd, fds[i + 1].fd};
      bool ok = true;
      if (frozen_) {
        kept.push_back(p);
        continue;
      }
      // A hangup also leads to a read, which delivers any remaining data before it reports the
      // end.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ok = Relay(p.client, p.server, nullptr);
      if (ok && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) ok = Relay(p.server, p.client, &to_client_);
      if (ok) {
        kept.push_back(p);
      } else {
        // One side ended: the other is ended the same way.
        ::close(p.client);
        ::close(p.server);
      }
    }
    // Pairs accepted during this turn were not polled yet.
    for (std::size_t i = (fds.size() - 2) / 2; i < pairs_.size(); ++i) kept.push_back(pairs_[i]);
    pairs_ = std::move(kept);
  }
}

}  // namespace ludo::testing
