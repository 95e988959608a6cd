// The live connections of the server, so that shutdown can close them and the connection limit can
// be kept. Used on the server thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

namespace ludo::game {

// A connection that can be asked to close for shutdown.
class Closable {
 public:
  virtual void CloseForShutdown() = 0;

 protected:
  ~Closable() = default;
};

class SessionRegistry {
 public:
  explicit SessionRegistry(std::size_t max) : max_(max) {}

  // Registers a connection; false when the server is full or stopping (the caller drops it).
  bool Add(Closable* c) {
    if (stopping_ || live_.size() >= max_) return false;
    live_.insert(c);
    return true;
  }
  void Remove(Closable* c) {
    live_.erase(c);
    if (stopping_ && live_.empty() && on_empty_) on_empty_();
  }
  // Called once the registry is empty after `CloseAll` (at once when it already is).
  void SetOnEmpty(std::function<void()> fn) {
    on_empty_ = std::move(fn);
    if (stopping_ && live_.empty() && on_empty_) on_empty_();
  }
  std::size_t size() const { return live_.size(); }
  bool stopping() const { return stopping_; }

  // Refuses new connections from now on and asks every live one to close.
  void CloseAll() {
    stopping_ = true;
    std::vector<Closable*> all(live_.begin(), live_.end());
    for (Closable* c : all) {
      if (live_.count(c)) c->CloseForShutdown();
    }
  }

 private:
  std::size_t max_;
  bool stopping_ = false;
  std::unordered_set<Closable*> live_;
  std::function<void()> on_empty_;
};

}  // namespace ludo::game
