// One engine frame with a populated scene: 10,000 objects updating and drawing, and 1,000 routines
// waiting a frame; beside it the same frame without routines, and an empty frame (the ceiling: what a
// frame costs with nothing in it). Each reports the heap allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Every allocation of the program is counted, so a frame's own allocations can be reported.
namespace {
std::uint64_t g_allocations = 0;
}  // namespace

// The replacements hand out malloc's memory, so free is the matching release (GCC cannot see that).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ludo {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 1; }
};

Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

// Steps frames while the benchmark runs; reports frames and the allocations per frame.
void RunFrames(benchmark::State& state, testing::TestRuntime& rt) {
  rt.Step(3);  // first frames start components and settle caches
  const std::uint64_t before = g_allocations;
  for (auto _ : state) {
    rt.Step();
  }
  const std::uint64_t made = g_allocations - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  testing::TestRuntime rt;
  GameObject* root = GameObject::Create("Root");
  std::vector<Spinner*> hosts;
  for (int i = 0; i < objects; ++i) {
    // Ten objects a row under a hundred rows: a realistic depth for screens and boards.
    GameObject* row = i % 10 == 0 ? GameObject::Create("Row", root) : root->GetChild(root->childCount() - 1);
    GameObject* o = GameObject::Create("Item", row);
    o->transform().Place({0.5f, 0.5f}, {20, 20}, {float(i % 100), float(i / 100)});
    o->AddComponent<Image>();
    hosts.push_back(o->AddComponent<Spinner>());
  }
  int ticks = 0;
  for (int i = 0; i < routines; ++i) hosts[static_cast<std::size_t>(i) % hosts.size()]->StartRoutine(Forever(&ticks));
  NullRenderer renderer;
  rt.runtime().SetRenderer(&renderer);
  RunFrames(state, rt);
  benchmark::DoNotOptimize(ticks);
  state.counters["objects"] = objects;
  state.counters["routines"] = routines;
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  testing::TestRuntime rt;
  NullRenderer renderer;
  rt.runtime().SetRenderer(&renderer);
  RunFrames(state, rt);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();
