/*
 * Connects the coroutine awaiters to the scheduler's run record. A chain of nested routines shares
 * one run: each wait writes its kind and deadline there, and run->current names the innermost
 * suspended routine.
 */
#include "engine/routine.h"

#include "engine/routine_scheduler.h"

namespace ludo {
namespace {

void SetWait(Routine::Handle h, RoutineWait::Kind kind, double until, std::function<bool()> predicate) {
  RoutineRun* run = h.promise().run;
  RoutineTimes now = run->scheduler->Now();
  run->current = h;
  run->wait.kind = kind;
  run->wait.since_frame = now.frame;
  run->wait.predicate = std::move(predicate);
  switch (kind) {
    // Deadlines are absolute: a wait of 2 seconds begun at game time 5 stores 7.
    case RoutineWait::Kind::kGameTime: run->wait.until = now.game_time + until; break;
    case RoutineWait::Kind::kRealTime: run->wait.until = now.real_time + until; break;
    default: run->wait.until = 0; break;
  }
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& promise = h.promise();
  // A finished sub-routine passes control straight to the routine awaiting it; only the outermost
  // one marks the run finished.
  if (promise.continuation) {
    promise.run->current = promise.continuation;
    return promise.continuation;
  }
  promise.run->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineRun* run = parent.promise().run;
  // The child needs the run before it starts, because its own waits reach the scheduler through
  // it.
  handle_.promise().run = run;
  handle_.promise().continuation = parent;
  run->current = handle_;
  return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::kNextFrame, 0, nullptr);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::kGameTime, seconds, nullptr);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::kRealTime, seconds, nullptr);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  SetWait(h, RoutineWait::Kind::kPredicate, 0, predicate);
}

}  // namespace ludo
