// A runtime on a manual clock for tests: every Step advances the clock by one frame time and runs one
// frame, so seconds of game and real time pass without sleeping.
#pragma once

#include <string>

#include "engine/clock.h"
#include "engine/runtime.h"

namespace ludo::testing {

class TestRuntime {
 public:
  explicit TestRuntime(double frame_seconds = 1.0 / 60, std::uint64_t seed = 7)
      : frame_(frame_seconds), runtime_(clock_, seed) {
    runtime_.SetMaxDelta(10);
    // A scene to work in, as a program would have after start.
    runtime_.scenes().Register("Test", [](Scene&) {});
    runtime_.scenes().LoadScene("Test");
    runtime_.scenes().ApplyPending();
  }

  Runtime& runtime() { return runtime_; }
  ManualClock& clock() { return clock_; }
  double frame_seconds() const { return frame_; }

  // Runs `frames` frames of the fixed frame time.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_.Advance(frame_);
      runtime_.Frame();
    }
  }
  // Runs frames until at least `seconds` more have passed.
  void Advance(double seconds) {
    double end = runtime_.time().game_time + seconds - 1e-9;
    while (runtime_.time().game_time < end) Step();
  }
  // Runs one frame of a given length.
  void StepBy(double seconds) {
    clock_.Advance(seconds);
    runtime_.Frame();
  }

 private:
  double frame_;
  ManualClock clock_;
  Runtime runtime_;
};

}  // namespace ludo::testing
