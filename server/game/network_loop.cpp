/*
 * Gathers writes into one pass and checks idle connections from one timer. FlushLater posts
 * FlushAll only when none is pending, and each IdleTick arms the next. Unwatch fills a gap at
 * once, except during a tick, when IdleTick closes the holes after its walk.
 */
#include "server/game/network_loop.h"

#include <boost/asio/post.hpp>

namespace ludo::game {

NetworkLoop::NetworkLoop(boost::asio::io_context& ioc, std::chrono::milliseconds idle_timeout)
    : ioc_(ioc), idle_period_(idle_timeout / 4),
      idle_timer_(std::make_unique<boost::asio::steady_timer>(ioc)) {
  // Whole-number division turns a time-out of 3 ms into a period of 0, which ArmIdleTimer would
  // take as no watch.
  if (idle_timeout.count() > 0 && idle_period_.count() == 0) idle_period_ = std::chrono::milliseconds(1);
  ArmIdleTimer();
}

NetworkLoop::~NetworkLoop() {
  // Released connections may call Unwatch, so this must happen while watched_ still exists; it is
  // declared later and would be destroyed first.
  to_flush_.clear();
  flushing_.clear();
}

void NetworkLoop::ReleaseTimer() {
  stopped_ = true;
  idle_timer_.reset();
}

void NetworkLoop::FlushLater(std::shared_ptr<Flushable> c) {
  to_flush_.push_back(std::move(c));
  if (flush_posted_) return;
  flush_posted_ = true;
  boost::asio::post(ioc_, [this] { FlushAll(); });
}

void NetworkLoop::FlushAll() {
  // Cleared before flushing, so a connection added during a Flush posts a new pass.
  flush_posted_ = false;
  flushing_.swap(to_flush_);
  for (const auto& c : flushing_) c->Flush();  // may add to `to_flush_` for the next pass
  flushing_.clear();
}

void NetworkLoop::Watch(IdleWatched* c) {
  if (c->idle_slot_ != IdleWatched::kNotWatched) return;
  c->idle_slot_ = watched_.size();
  watched_.push_back(c);
}

void NetworkLoop::Unwatch(IdleWatched* c) {
  std::size_t slot = c->idle_slot_;
  if (slot == IdleWatched::kNotWatched) return;
  c->idle_slot_ = IdleWatched::kNotWatched;
  if (ticking_) {  // the tick walks the list: leave a hole, closed up after it
    watched_[slot] = nullptr;
    ++holes_;
    return;
  }
  // The last entry fills the gap: with five watched, removing slot 1 moves slot 4 there.
  if (slot + 1 != watched_.size()) {
    watched_[slot] = watched_.back();
    watched_[slot]->idle_slot_ = slot;
  }
  watched_.pop_back();
}

void NetworkLoop::Stop() {
  stopped_ = true;
  if (idle_timer_) idle_timer_->cancel();
}

void NetworkLoop::ArmIdleTimer() {
  if (stopped_ || !idle_timer_ || idle_period_.count() <= 0) return;
  idle_timer_->expires_after(idle_period_);
  idle_timer_->async_wait([this](boost::system::error_code ec) {
    if (!ec) IdleTick();
  });
}

void NetworkLoop::IdleTick() {
  ticking_ = true;
  // Connections watched during the tick are looked at from the next one.
  for (std::size_t i = 0, n = watched_.size(); i < n; ++i) {
    if (IdleWatched* c = watched_[i]) c->OnIdleTick();
  }
  ticking_ = false;
  if (holes_) {
    std::size_t kept = 0;
    // Compacting in place works because kept never passes the entry being read.
    for (IdleWatched* c : watched_) {
      if (!c) continue;
      c->idle_slot_ = kept;
      watched_[kept++] = c;
    }
    watched_.resize(kept);
    holes_ = 0;
  }
  ArmIdleTimer();
}

}  // namespace ludo::game
