// One engine frame with a populated scene: 10,000 objects updating and 1,000 routines waiting a frame.
#include <benchmark/benchmark.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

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
  for (auto _ : state) {
    rt.Step();
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations());
  state.counters["objects"] = objects;
  state.counters["routines"] = routines;
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();
