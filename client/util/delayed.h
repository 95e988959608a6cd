// Delayed: call a function after a number of seconds of game time, on the routine host of the
// current scene (CommonMono).
//
//   auto action = Delayed::Function([] { PressDice(); }, 1.0f);
//   Delayed::Function([](int seat) { Hang(seat); }, seatIndex, 0.4f);
//   action.CancelAction();
//
// Promises:
//  - Delayed::Function and the Delayed::Action constructor start the call at once (Invoke()).
//  - A delay of 0 or less calls the function inside Invoke(), before Function returns; otherwise
//    the call comes in the first frame in which `delay` seconds of game time have passed.
//  - Each Invoke() leads to one call; invoking again while a call is pending leads to a second
//    call, and cr() then names the newer routine. cr() is cleared when the call it names is made
//    or cancelled; a call that finishes does not clear the handle of a newer pending one.
//  - CancelAction() stops the pending routine cr() names, so its call is never made; without one
//    it does nothing. It never creates a host.
//  - A scene change ends every pending call silently (the host goes with the scene).
//  - Action is a handle with shared state: copies refer to the same delayed call, and dropping
//    every copy does not cancel a pending call. Argument values are stored by value.
// Main thread only; nothing here blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client/util/common_mono.h"
#include "engine/routine.h"

namespace ludo::Delayed {

template <typename... Args>
  requires(sizeof...(Args) <= 3)
class Action {
 public:
  using FunctionType = std::function<void(Args...)>;

  // Stores the function, the argument values and the delay, and starts at once.
  Action(FunctionType function, Args... params, float delay)
      : state_(std::make_shared<State>(std::move(function), std::tuple<Args...>(std::move(params)...),
                                       delay)) {
    Invoke();
  }

  // Starts a new waiting routine on the routine host and remembers it in cr().
  void Invoke() {
    CommonMono* host = CommonMono::instance();
    if (host == nullptr) return;
    const std::uint64_t token = ++state_->last_token;
    const RoutineHandle handle = host->StartRoutine(Wait(state_, token), "Delayed");
    if (handle) {  // an empty handle: the call was made inside StartRoutine
      state_->cr = handle;
      state_->cr_token = token;
    }
  }

  // Stops the routine cr() names, if any; its call is never made.
  void CancelAction() {
    if (!state_->cr) return;
    CommonMono::Stop(state_->cr);
    state_->cr = {};
    state_->cr_token = 0;
  }

  // The pending routine; empty once its call is made or cancelled.
  RoutineHandle cr() const { return state_->cr; }
  const FunctionType& function() const { return state_->function; }
  float delay() const { return state_->delay; }

  // The stored argument values.
  const auto& param() const
    requires(sizeof...(Args) == 1)
  {
    return std::get<0>(state_->params);
  }
  const auto& param1() const
    requires(sizeof...(Args) >= 2)
  {
    return std::get<0>(state_->params);
  }
  const auto& param2() const
    requires(sizeof...(Args) >= 2)
  {
    return std::get<1>(state_->params);
  }
  const auto& param3() const
    requires(sizeof...(Args) == 3)
  {
    return std::get<2>(state_->params);
  }

 private:
  struct State {
    State(FunctionType f, std::tuple<Args...> p, float d)
        : function(std::move(f)), params(std::move(p)), delay(d) {}
    FunctionType function;
    std::tuple<Args...> params;
    float delay;
    RoutineHandle cr;
    std::uint64_t cr_token = 0;    // which Invoke() cr belongs to
    std::uint64_t last_token = 0;  // counts Invoke() calls
  };

  static Routine Wait(std::shared_ptr<State> state, std::uint64_t token) {
    if (state->delay > 0) co_await WaitSeconds{static_cast<double>(state->delay)};
    if (state->function) std::apply(state->function, state->params);
    if (state->cr_token == token) {
      state->cr = {};
      state->cr_token = 0;
    }
  }

  std::shared_ptr<State> state_;
};

// Creates a delayed call of `function` after `delay` seconds, started at once.
inline Action<> Function(std::function<void()> function, float delay) {
  return Action<>(std::move(function), delay);
}

// The same, passing the stored argument values to `function` when it is called.
template <typename T1>
Action<T1> Function(std::type_identity_t<std::function<void(T1)>> function, T1 param,
                    float delay) {
  return Action<T1>(std::move(function), std::move(param), delay);
}

template <typename T1, typename T2>
Action<T1, T2> Function(std::type_identity_t<std::function<void(T1, T2)>> function, T1 param1,
                        T2 param2, float delay) {
  return Action<T1, T2>(std::move(function), std::move(param1), std::move(param2), delay);
}

template <typename T1, typename T2, typename T3>
Action<T1, T2, T3> Function(std::type_identity_t<std::function<void(T1, T2, T3)>> function,
                            T1 param1, T2 param2, T3 param3, float delay) {
  return Action<T1, T2, T3>(std::move(function), std::move(param1), std::move(param2),
                            std::move(param3), delay);
}

}  // namespace ludo::Delayed
