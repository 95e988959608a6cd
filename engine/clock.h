// Clocks: where the engine reads real time. The window uses the steady system clock; tests and the
// headless client use a manual clock that only moves when told, so a thousand frames take no time.
#pragma once

namespace ludo {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary fixed start; never decreases.
  virtual double Now() const = 0;
};

// The operating system's monotonic clock.
class SteadyClock final : public Clock {
 public:
  double Now() const override;
};

// A clock that moves only by Advance.
class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  // Moves the clock forward; negative amounts are ignored.
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }

 private:
  double now_ = 0;
};

}  // namespace ludo
