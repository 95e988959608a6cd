// A fixed-size pool of connections of any kind: Acquire blocks until one is free.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ludo::account {

template <typename Conn>
class Pool {
 public:
  using Factory = std::function<std::unique_ptr<Conn>()>;

  Pool(std::size_t size, Factory factory) : size_(size), factory_(std::move(factory)) {}

  // A connection lent until the lease is destroyed. `Discard` drops a broken one instead of returning it.
  class Lease {
   public:
    Lease(Pool* pool, std::unique_ptr<Conn> conn) : pool_(pool), conn_(std::move(conn)) {}
    // A moved-from lease holds nothing and gives nothing back.
    Lease(Lease&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)), conn_(std::move(other.conn_)) {}
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    ~Lease() { if (pool_) pool_->Return(std::move(conn_)); }
    Conn& operator*() { return *conn_; }
    Conn* operator->() { return conn_.get(); }
    void Discard() { conn_.reset(); }

   private:
    Pool* pool_;
    std::unique_ptr<Conn> conn_;
  };

  // A free connection without waiting: nullopt when all `size` are lent out.
  std::optional<Lease> TryAcquire() {
    std::unique_lock lock(mutex_);
    if (idle_.empty() && live_ >= size_) return std::nullopt;
    lock.unlock();
    return Acquire();
  }

  // Waits for a free connection, making a new one (through the factory, which may throw) when fewer
  // than `size` exist.
  Lease Acquire() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return !idle_.empty() || live_ < size_; });
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return Lease(this, std::move(conn));
    }
    ++live_;
    lock.unlock();
    try {
      return Lease(this, factory_());
    } catch (...) {
      lock.lock();
      --live_;
      cv_.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<Conn> conn) {
    std::lock_guard lock(mutex_);
    if (conn) idle_.push_back(std::move(conn)); else --live_;
    cv_.notify_one();
  }

  std::size_t size_;
  Factory factory_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<Conn>> idle_;
  std::size_t live_ = 0;
};

}  // namespace ludo::account
