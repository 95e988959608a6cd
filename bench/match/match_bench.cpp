// Complete four-seat matches against the computer, headless: the real "Main" scene on a manual clock
// stepped as fast as the CPU allows (the member's own seat is played by the headless driver).
#include <benchmark/benchmark.h>

#include "client/match/game_controller.h"
#include "client/match/user_data.h"
#include "engine/testing/test_runtime.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/match_driver.h"

namespace ludo {
namespace {

// Plays one match to its end; returns the frames it took (0 when it did not end).
long PlayMatch(double frame_seconds, std::uint64_t seed) {
  testing::TestRuntime rt(frame_seconds, seed);
  RegisterMainScene(rt.runtime().scenes());
  rt.runtime().scenes().LoadScene("Main");
  rt.Step(2);
  GameController* controller = GameController::instance_;
  if (!controller) return 0;
  long frames = 0;
  while (!controller->isGameOver && frames < 1'000'000) {
    DrivePersonSeats(*controller);
    rt.Step();
    ++frames;
  }
  return controller->isGameOver ? frames : 0;
}

void BM_FourSeatComputerMatch(benchmark::State& state) {
  UserData::username = "bench";
  UserData::isCom = true;
  UserData::isLocal = false;
  UserData::totalPlayer = TotalPlayer::FOUR;
  UserData::tokenColor = TokenColor::RED;
  const double frame_seconds = 1.0 / static_cast<double>(state.range(0));
  std::uint64_t seed = 1;
  long frames = 0, matches = 0;
  for (auto _ : state) {
    const long f = PlayMatch(frame_seconds, seed++);
    if (f == 0) {
      state.SkipWithError("a match did not end");
      break;
    }
    frames += f;
    ++matches;
  }
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["frames/match"] = matches ? static_cast<double>(frames) / static_cast<double>(matches) : 0;
}
// Frames per game second: 60 as the window runs, 20 as the headless driver's coarse step.
BENCHMARK(BM_FourSeatComputerMatch)->Arg(60)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();
