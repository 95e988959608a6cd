// Multicast events: handlers are added with a token and removed by it.
//
// Invoke calls the handlers present when it starts, in the order they were added; a handler removed
// during the call is not called afterwards, one added during the call waits for the next Invoke.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace ludo {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; the token removes it. Tokens are never 0.
  EventToken Add(Handler handler) {
    EventToken token = ++last_token_;
    handlers_.push_back({token, std::move(handler)});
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
    for (std::size_t i = 0; i < count; ++i) {
      // No copy of the handler: a removed entry stays in place until the outermost Invoke ends, and
      // handlers added meanwhile do not move it (a deque keeps its elements where they are).
      const Entry& entry = handlers_[i];
      if (entry.token != 0) entry.handler(args...);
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
    Handler handler;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
  }
  std::deque<Entry> handlers_;
  EventToken last_token_ = 0;
  int depth_ = 0;
};

}  // namespace ludo
