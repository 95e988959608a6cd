#include "server/account/work/worker_pool.h"

#include <iterator>

namespace ludo::account {

WorkerPool::WorkerPool(int threads, std::size_t queue_limit) : queue_limit_(queue_limit) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::TrySubmit(Task task, std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // Tasks that are due and tasks that wait for their time have a limit each, so delayed work (an
    // address being slowed down) never takes the places of work that may run now.
    const auto now = Clock::now();
    const auto due_end = queue_.lower_bound(Key{now, ~std::uint64_t{0}});
    const auto due = static_cast<std::size_t>(std::distance(queue_.begin(), due_end));
    const std::size_t waiting = queue_.size() - due;
    if ((delay.count() > 0 ? waiting : due) >= queue_limit_) return false;
    queue_.emplace(Key{now + delay, next_seq_++}, std::move(task));
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::Shutdown() {
  std::map<Key, Task> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
  // `dropped` goes here, outside the lock: destroying a task may release whatever it held.
}

bool WorkerPool::Accepting() const {
  std::lock_guard lock(mutex_);
  return !stopping_;
}

std::size_t WorkerPool::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = queue_.begin();
    if (first->first.first > Clock::now()) {
      // A copy: while this worker waits, another may take that task and free its queue node.
      const Clock::time_point due = first->first.first;
      wake_.wait_until(lock, due);
      continue;
    }
    Task task = std::move(first->second);
    queue_.erase(first);
    // Another worker may take the next due task.
    if (!queue_.empty()) wake_.notify_one();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace ludo::account
