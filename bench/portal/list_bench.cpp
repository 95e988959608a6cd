// A portal list of a thousand entries scrolled a little every frame (as a drag moves it), drawn
// through the null renderer; beside it the same thousand rows all built as objects in a plain
// column, moved the same way, and an empty frame. The list's frame should cost about what a
// screenful costs, whatever the number of entries.
#include <benchmark/benchmark.h>

#include <string>

#include "client/portal/scroll_list.h"
#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

constexpr float kRowHeight = 90;

// A row as the report screens build it: a card and four labels.
void MakeRow(GameObject& row) {
  row.AddComponent<Image>()->color = Color::White();
  for (const char* name : {"No", "Name", "Amount", "Date"}) {
    GameObject::Create(name, &row)->AddComponent<Text>();
  }
}

void BindRow(GameObject& row, int index) {
  const std::string text = std::to_string(index);
  for (const char* name : {"No", "Name", "Amount", "Date"}) row.FindChild(name)->GetComponent<Text>()->text = text;
}

void BM_ScrollListFrame(benchmark::State& state) {
  testing::TestRuntime rt;
  NullRenderer renderer;
  rt.runtime().SetRenderer(&renderer);
  GameObject* object = GameObject::Create("List");
  object->transform().Place({0.5f, 0.5f}, {720, 1000});
  auto* list = object->AddComponent<ScrollList>();
  list->rowHeight = kRowHeight;
  list->makeRow = MakeRow;
  list->bindRow = BindRow;
  list->SetCount(static_cast<int>(state.range(0)));
  rt.Step(3);
  float offset = 0;
  for (auto _ : state) {
    offset += 7;
    if (offset > list->maxOffset()) offset = 0;
    list->ScrollTo(offset);
    rt.Step();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["row_objects"] = static_cast<double>(list->rowObjects());
}
BENCHMARK(BM_ScrollListFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EveryRowBuiltFrame(benchmark::State& state) {
  testing::TestRuntime rt;
  NullRenderer renderer;
  rt.runtime().SetRenderer(&renderer);
  GameObject* column = GameObject::Create("Column");
  column->transform().Place({0.5f, 0.5f}, {720, 1000});
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* row = GameObject::Create("Row", column);
    row->transform().Place({0.5f, 0}, {720, kRowHeight}, {0, static_cast<float>(i) * (kRowHeight + 8)});
    MakeRow(*row);
    BindRow(*row, i);
  }
  rt.Step(3);
  for (auto _ : state) {
    column->transform().localPosition.y -= 7;
    rt.Step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EveryRowBuiltFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  testing::TestRuntime rt;
  NullRenderer renderer;
  rt.runtime().SetRenderer(&renderer);
  for (auto _ : state) rt.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo

BENCHMARK_MAIN();
