// One network thread's own services, shared by the connections it serves: its event loop, the
// connections that have frames to write at the end of this pass, and the idle watch.
//
// Work here costs the same whatever the number of connections: a connection with frames to send
// is put on the flush list once per pass (one posted handler per pass for all of them, not one per
// connection), and idleness is checked by one timer for all connections every quarter of the idle
// time-out instead of a timer per connection re-armed on every read. Used on its own thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace ludo::game {

class ThreadLink;

// A connection with queued frames; `Flush` writes them (called on the loop's thread).
class Flushable {
 public:
  virtual void Flush() = 0;

 protected:
  ~Flushable() = default;
};

// A connection the idle watch looks at. `OnIdleTick` is called once every quarter of the idle
// time-out; the connection counts the ticks in which it heard nothing (and pings, then closes).
class IdleWatched {
 public:
  virtual void OnIdleTick() = 0;

 protected:
  ~IdleWatched() = default;

 private:
  friend class NetworkLoop;
  static constexpr std::size_t kNotWatched = static_cast<std::size_t>(-1);
  std::size_t idle_slot_ = kNotWatched;  // index in the loop's list
};

class NetworkLoop {
 public:
  // `idle_timeout` of zero or less: no idle watch.
  NetworkLoop(boost::asio::io_context& ioc, std::chrono::milliseconds idle_timeout);
  // The connections still on the flush list are let go first (they unwatch themselves here).
  ~NetworkLoop();
  NetworkLoop(const NetworkLoop&) = delete;
  NetworkLoop& operator=(const NetworkLoop&) = delete;

  boost::asio::io_context& io_context() { return ioc_; }

  // With several network threads: the link to the world's thread and this loop's lane in it.
  // Without (null), the world runs on this loop and is called directly.
  void SetLink(ThreadLink* link, std::size_t lane) {
    link_ = link;
    lane_ = lane;
  }
  ThreadLink* link() const { return link_; }
  std::size_t lane() const { return lane_; }

  // Calls `c->Flush()` once, after the handlers that are ready now have run. The caller adds a
  // connection at most once until its Flush has been called.
  void FlushLater(std::shared_ptr<Flushable> c);

  // Starts or ends the idle watch of `c`. `Unwatch` must be called before `c` is destroyed; both
  // may be called from inside `OnIdleTick`.
  void Watch(IdleWatched* c);
  void Unwatch(IdleWatched* c);
  std::size_t watched() const { return watched_.size() - holes_; }

  // Ends the idle watch's timer (the loop can then run out of work and return).
  void Stop();
  // Destroys the idle timer: call before the io_context goes, when the loop outlives it.
  void ReleaseTimer();

 private:
  void FlushAll();
  void ArmIdleTimer();
  void IdleTick();

  boost::asio::io_context& ioc_;
  ThreadLink* link_ = nullptr;
  std::size_t lane_ = 0;
  std::vector<std::shared_ptr<Flushable>> to_flush_;
  std::vector<std::shared_ptr<Flushable>> flushing_;
  bool flush_posted_ = false;

  std::chrono::milliseconds idle_period_;
  std::unique_ptr<boost::asio::steady_timer> idle_timer_;
  std::vector<IdleWatched*> watched_;  // each knows its index; unwatched during a tick: null
  std::size_t holes_ = 0;
  bool ticking_ = false;
  bool stopped_ = false;
};

}  // namespace ludo::game
