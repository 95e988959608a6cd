// The live connections of the server, so that shutdown can close them and the connection limit can
// be kept. Any thread may call it (the network threads add and remove their connections).
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace ludo::game {

// A connection that can be asked to close for shutdown.
class Closable {
 public:
  // Called from any thread, never after the connection left the registry; the connection closes
  // on its own thread.
  virtual void CloseForShutdown() = 0;

 protected:
  ~Closable() = default;
};

class SessionRegistry {
 public:
  explicit SessionRegistry(std::size_t max) : max_(max) {}

  // Registers a connection; false when the server is full or stopping (the caller drops it).
  bool Add(Closable* c) {
    std::lock_guard lock(mutex_);
    if (stopping_ || live_.size() >= max_) return false;
    live_.insert(c);
    return true;
  }
  void Remove(Closable* c) {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex_);
      live_.erase(c);
      if (stopping_ && live_.empty()) call = on_empty_;
    }
    if (call) call();
  }
  // Called once the registry is empty after `CloseAll` (at once when it already is), on the thread
  // that removed the last connection.
  void SetOnEmpty(std::function<void()> fn) {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex_);
      on_empty_ = std::move(fn);
      if (stopping_ && live_.empty()) call = on_empty_;
    }
    if (call) call();
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return live_.size();
  }
  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  // Refuses new connections from now on and asks every live one to close.
  void CloseAll() {
    std::lock_guard lock(mutex_);  // a connection leaving meanwhile waits in Remove
    stopping_ = true;
    for (Closable* c : live_) c->CloseForShutdown();
  }

 private:
  mutable std::mutex mutex_;
  std::size_t max_;
  bool stopping_ = false;
  std::unordered_set<Closable*> live_;
  std::function<void()> on_empty_;
};

}  // namespace ludo::game
