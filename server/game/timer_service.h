// Timers of the game server, behind one small interface so that tests can run them on a manual
// clock (a 25-second turn is then stepped in no time).
//
// Every call happens on the server thread, and every function given to `Schedule` runs there, once,
// unless it was cancelled first. Destroying a service drops its pending functions uncalled.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace ludo::game {

class TimerService {
 public:
  using Handle = std::uint64_t;
  virtual ~TimerService() = default;

  // Runs `fn` once after `delay`. The handle is never 0.
  virtual Handle Schedule(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  // Drops a pending function; false when it already ran, was cancelled or never existed.
  virtual bool Cancel(Handle handle) = 0;
};

// Real time, on the server's io_context.
class AsioTimerService final : public TimerService {
 public:
  explicit AsioTimerService(boost::asio::io_context& ioc) : ioc_(ioc) {}
  ~AsioTimerService() override;
  Handle Schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
  bool Cancel(Handle handle) override;

 private:
  boost::asio::io_context& ioc_;
  std::unordered_map<Handle, std::shared_ptr<boost::asio::steady_timer>> timers_;
  Handle next_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A clock that moves only when told to. `Advance` runs every function that falls due, in the order
// of their due times (then of scheduling), including ones scheduled by a function it runs.
class ManualTimerService final : public TimerService {
 public:
  Handle Schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
  bool Cancel(Handle handle) override;
  void Advance(std::chrono::milliseconds by);
  std::chrono::milliseconds now() const { return now_; }
  std::size_t pending() const { return due_.size(); }

 private:
  std::chrono::milliseconds now_{0};
  // (due time, handle) -> function; handles grow, so equal due times run in scheduling order.
  std::map<std::pair<std::chrono::milliseconds, Handle>, std::function<void()>> due_;
  std::unordered_map<Handle, std::chrono::milliseconds> when_;
  Handle next_ = 1;
};

}  // namespace ludo::game
