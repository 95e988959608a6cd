// Whole random matches on the rules library alone: every roll, move and turn of a match decided by
// rules::Table, with tokens chosen uniformly at random among the movable ones, as a computer seat
// chooses. One match per iteration, on one core.
#include <benchmark/benchmark.h>

#include "rules/table.h"

namespace ludo::rules {
namespace {

// Plays one match to its end; returns the moves made.
int PlayRandomMatch(Table& table, Dice& dice) {
  int moves = 0;
  while (!table.gameOver()) {
    const int seat = table.turnSeat();
    const int value = table.Roll(dice);
    const TokenSet movable = table.Movable(seat, value);
    if (movable.empty()) {
      table.EndTurn();
      continue;
    }
    const MoveResult result = table.Move(seat, movable.Nth(dice.Draw(0, movable.size())));
    ++moves;
    if (!result.throwsAgain && !result.gameOver) table.EndTurn();
  }
  return moves;
}

void BM_FourSeatRandomMatch(benchmark::State& state) {
  const std::vector<int> seats = Table::StandardSeats(4, 0);
  SeededDice dice(1);
  long moves = 0, matches = 0;
  for (auto _ : state) {
    Table table(seats, dice.Draw(0, 4));
    moves += PlayRandomMatch(table, dice);
    benchmark::DoNotOptimize(table);
    ++matches;
  }
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["moves/match"] = matches ? static_cast<double>(moves) / static_cast<double>(matches) : 0;
}
BENCHMARK(BM_FourSeatRandomMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo::rules

BENCHMARK_MAIN();
