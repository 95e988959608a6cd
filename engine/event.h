// Multicast events: handlers are added with a token and removed by it.
//
// Invoke calls the handlers present when it starts, in the order they were added; a handler removed
// during the call is not called afterwards, one added during the call waits for the next Invoke. A
// handler that is running stays alive until it returns, even if it removes itself or the event's
// handlers are replaced meanwhile. Invoking allocates nothing. Copies of an event get copies of its
// handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ludo {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : last_token_(other.last_token_) {
    for (const auto& entry : other.handlers_) {
      if (entry.token != 0) handlers_.push_back({entry.token, std::make_shared<Handler>(*entry.handler)});
    }
  }
  Event& operator=(const Event& other) {
    if (this != &other) *this = Event(other);
    return *this;
  }
  Event(Event&& other) noexcept
      : handlers_(std::move(other.handlers_)), last_token_(other.last_token_) {}
  // Keeps this event's own call depth: the assignment may happen inside one of its handlers.
  Event& operator=(Event&& other) noexcept {
    handlers_ = std::move(other.handlers_);
    last_token_ = other.last_token_;
    return *this;
  }

  // Adds a handler; the token removes it. Tokens are never 0.
  EventToken Add(Handler handler) {
    EventToken token = ++last_token_;
    handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return token;
  }

  // Removes the handler of `token`; an unknown token does nothing.
  void Remove(EventToken token) {
    for (auto& entry : handlers_) {
      if (entry.token == token) entry.token = 0;
    }
    if (depth_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : handlers_) entry.token = 0;
    if (depth_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
      if (handlers_[i].token == 0) continue;
      // A shared reference, not a copy of the handler: it keeps the handler alive while it runs
      // without allocating.
      std::shared_ptr<const Handler> handler = handlers_[i].handler;
      (*handler)(args...);
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& entry : handlers_) n += entry.token != 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    EventToken token;
    std::shared_ptr<const Handler> handler;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> handlers_;
  EventToken last_token_ = 0;
  int depth_ = 0;
};

}  // namespace ludo
