// RejoinSchedule: when a device that lost its table's connection tries to come back, and when it
// stops trying. Plain logic on the caller's clock (seconds on any steady scale).
//
// The window opens at the drop and stays open for the grace period, the time the game server keeps
// the seat of a member who is away. The first attempt is due at once; after each failed attempt the
// next waits a little longer (0.5 s, 1 s, then every 2 s), so a server that is restarting or a
// network that is switching is not flooded. No attempt is due once the window has closed; an attempt
// already under way may still succeed (the server decides).
#pragma once

#include <optional>

namespace ludo::online {

class RejoinSchedule {
 public:
  explicit RejoinSchedule(double graceSeconds) : grace_(graceSeconds) {}

  // The connection dropped at `now`. A drop while already away keeps the first drop's window.
  void Lost(double now);
  // The device is back at the table: the next drop opens a new window.
  void Back();
  // The attempt under way failed at `now`: the next one is due after the back-off.
  void Failed(double now);

  bool away() const { return away_; }
  // When the next attempt is due; none when not away or when the window has closed by then.
  std::optional<double> NextAttempt() const;
  // Whether the window has closed at `now` (false when not away).
  bool Expired(double now) const { return away_ && now >= deadline(); }
  double deadline() const { return lostAt_ + grace_; }
  int failures() const { return failures_; }

  // The wait after the n-th failed attempt (n from 1).
  static double BackOff(int failures);

 private:
  double grace_;
  bool away_ = false;
  double lostAt_ = 0;
  double next_ = 0;
  int failures_ = 0;
};

}  // namespace ludo::online
