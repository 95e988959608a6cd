// One frame of a match in progress, drawing included: the real "Main" scene (four seats, tokens out
// on the track, in the home columns and sharing squares, the turn ring running) updated and drawn by
// the SDL software renderer into a 720 x 1280 picture in memory, as the window does without a GPU.
#include <benchmark/benchmark.h>

#include <string>

#include "client/match/game_controller.h"
#include "client/match/hang.h"
#include "client/match/player.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scenes/main/main_scene.h"

namespace ludo {
namespace {

// Puts `token` on square `k` of its seat's path (board and rules), as a walk would have.
void Put(GameController& controller, Tokens* token, int k) {
  Player& seat = *token->player;
  Waypoint* square = seat.wayPoints[static_cast<std::size_t>(k)];
  token->isOpen = true;
  token->isSafe = square->isSafe;
  token->currentWaypointNum = square->place;
  token->currentIndex = k;
  token->wayPoints.assign(seat.wayPoints.begin() + k + 1, seat.wayPoints.end());
  HangCentred(token->transform(), &square->transform());
  seat.set_open(true);
  controller.table().SetStep(seat.rulesSeat(), token->tokenValue, k);
}

void BM_MatchFrameDrawn(benchmark::State& state) {
  UserData::username = "bench";
  UserData::isCom = false;
  UserData::isLocal = true;
  UserData::totalPlayer = TotalPlayer::FOUR;
  UserData::tokenColor = TokenColor::RED;
  std::string error;
  auto offscreen = OffscreenRenderer::Create(&error);
  if (!offscreen) {
    state.SkipWithError(error.c_str());
    return;
  }
  testing::TestRuntime rt(1.0 / 60, 7);
  RegisterMainScene(rt.runtime().scenes());
  rt.runtime().scenes().LoadScene("Main");
  rt.Step(2);
  GameController* controller = GameController::instance_;
  if (!controller) {
    state.SkipWithError("no match");
    return;
  }
  const int steps[4][2] = {{4, 4}, {8, 52}, {10, 10}, {30, 54}};  // two shared squares, two home columns
  for (int s = 0; s < 4; ++s) {
    Player* seat = controller->fourplayers[static_cast<std::size_t>(s)];
    for (int k = 0; k < 2; ++k) Put(*controller, seat->tokens[static_cast<std::size_t>(k)], steps[s][k]);
  }
  rt.Step(2);
  for (auto _ : state) {
    rt.Step();
    rt.runtime().Render(offscreen->renderer());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();
