/*
 * Runs one-shot functions on Asio timers or on a clock moved by hand. In both, a handle stays
 * mapped while its function is pending and is removed before the call, so a function that cancels
 * its own handle gets false.
 */
#include "server/game/timer_service.h"

namespace ludo::game {

AsioTimerService::~AsioTimerService() {
  // Cancelled waits still complete later, when this object is gone; `alive_` is what stops their
  // handlers from touching it.
  for (auto& [handle, timer] : timers_) timer->cancel();
  timers_.clear();
  *alive_ = false;
}

TimerService::Handle AsioTimerService::Schedule(std::chrono::milliseconds delay, std::function<void()> fn) {
  Handle handle = next_++;
  auto timer = std::make_shared<boost::asio::steady_timer>(ioc_, delay);
  timers_.emplace(handle, timer);
  std::weak_ptr<bool> alive = alive_;
  timer->async_wait([this, alive, handle, timer, fn = std::move(fn)](boost::system::error_code ec) {
    auto live = alive.lock();
    if (ec || !live || !*live) return;
    // A timer that has expired may have its handler queued without an error, too late for
    // `cancel()`. The missing entry shows that it was cancelled.
    if (timers_.erase(handle) == 0) return;
    fn();
  });
  return handle;
}

bool AsioTimerService::Cancel(Handle handle) {
  auto it = timers_.find(handle);
  if (it == timers_.end()) return false;
  it->second->cancel();
  timers_.erase(it);
  return true;
}

TimerService::Handle ManualTimerService::Schedule(std::chrono::milliseconds delay, std::function<void()> fn) {
  Handle handle = next_++;
  auto at = now_ + std::max(delay, std::chrono::milliseconds(0));
  due_.emplace(std::make_pair(at, handle), std::move(fn));
  when_.emplace(handle, at);
  return handle;
}

bool ManualTimerService::Cancel(Handle handle) {
  auto it = when_.find(handle);
  if (it == when_.end()) return false;
  due_.erase({it->second, handle});
  when_.erase(it);
  return true;
}

void ManualTimerService::Advance(std::chrono::milliseconds by) {
  auto until = now_ + by;
  // The first entry is looked up afresh each round, as `fn` may schedule or cancel. In
  // `Advance(100)`, a function due at 30 that schedules another after 50 sees it run at 80.
  while (!due_.empty() && due_.begin()->first.first <= until) {
    auto it = due_.begin();
    now_ = it->first.first;
    Handle handle = it->first.second;
    std::function<void()> fn = std::move(it->second);
    due_.erase(it);
    when_.erase(handle);
    fn();
  }
  now_ = until;
}

}  // namespace ludo::game
