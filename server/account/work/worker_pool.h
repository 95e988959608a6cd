// WorkerPool: a fixed set of threads that run queued tasks, with a bounded queue.
//
// The account server's I/O threads never run slow work themselves (password hashing, store calls):
// they hand it to a pool and go on reading and writing other connections. TrySubmit never blocks.
// When the queue already holds `queue_limit` tasks that are due it refuses at once, so the caller
// can answer "busy" instead of letting work pile up without bound.
//
// A task may ask to start no earlier than `delay` from now (used to slow down an address that keeps
// failing its logins). Tasks still waiting for their time have a limit of `queue_limit` of their
// own, so they never take the places of work that may run now. Tasks that are due run in
// the order they became due, then in the order they were submitted.
//
// Shutdown() stops taking tasks, lets the running ones end and destroys the queued ones unrun.
// Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ludo::account {

class WorkerPool {
 public:
  using Task = std::function<void()>;

  WorkerPool(int threads, std::size_t queue_limit);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `task`; false (and the task dropped) when its part of the queue (due, or waiting for its
  // time) is full or the pool is shutting down.
  bool TrySubmit(Task task, std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  void Shutdown();

  // False once Shutdown() has begun (the queued tasks are dropped in the same step).
  bool Accepting() const;
  // Tasks waiting (delayed ones included), not those running.
  std::size_t Queued() const;
  int threads() const { return static_cast<int>(threads_.size()); }

 private:
  using Clock = std::chrono::steady_clock;
  using Key = std::pair<Clock::time_point, std::uint64_t>;  // due time, then submission order

  void Work();

  const std::size_t queue_limit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<Key, Task> queue_;
  std::uint64_t next_seq_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ludo::account
