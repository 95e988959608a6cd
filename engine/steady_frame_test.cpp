// A steady frame allocates nothing: a screen with every kind of widget, components that move things,
// routines waiting in every way, a service and a drawing renderer, run for a while after it settles,
// with every `operator new` of the program counted.
//
// This binary replaces the global allocation functions, so it is built on its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/text.h"

namespace {
bool g_counting = false;
std::uint64_t g_allocations = 0;
}  // namespace

// The replacements hand out malloc's memory, so free is the matching release (GCC cannot see that).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ludo {
namespace {

// Counts the allocations made while it lives.
class AllocationCount {
 public:
  AllocationCount() : start_(g_allocations) { g_counting = true; }
  ~AllocationCount() { g_counting = false; }
  std::uint64_t value() const { return g_allocations - start_; }

 private:
  std::uint64_t start_;
};

// Draws nothing but counts what it is asked to draw, so the test knows the frame really drew.
class CountingRenderer final : public Renderer {
 public:
  int calls = 0;
  void BeginFrame(Color) override { calls = 0; }
  void FillRect(const Rect&, Color) override { ++calls; }
  void FillRoundedRect(const Rect&, float, Color) override { ++calls; }
  void FillCircle(Vec2, float, Color) override { ++calls; }
  void FillRing(Vec2, float, float, float, Color) override { ++calls; }
  void FillTriangle(Vec2, Vec2, Vec2, Color) override { ++calls; }
  void DrawImage(const std::shared_ptr<const RgbaImage>&, const Rect&, Color) override { ++calls; }
  void DrawText(std::string_view, const Rect&, float, Color, TextAlign, bool) override { ++calls; }
  void EndFrame() override {}
  bool ReadPixels(RgbaImage*) override { return false; }
};

// Moves and tints its object every frame, as tweens do.
class Wobble : public Component {
 protected:
  void Update() override {
    phase_ += 1;
    transform().localPosition.x = static_cast<float>(phase_ % 7);
    if (auto* image = gameObject().GetComponent<Image>()) image->fillAmount = static_cast<float>(phase_ % 10) / 10;
  }

 private:
  int phase_ = 0;
};

Routine EveryFrame(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

Routine EveryHalfSecond(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await WaitSeconds{0.5};
  }
}

Routine EveryRealSecond(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await WaitRealSeconds{1.0};
  }
}

Routine UntilFlag(const bool* flag) { co_await WaitUntil{[flag] { return *flag; }}; }

TEST(SteadyFrameTest, AllocatesNothing) {
  testing::TestRuntime rt;
  CountingRenderer renderer;
  rt.runtime().SetRenderer(&renderer);

  auto picture = std::make_shared<RgbaImage>();
  picture->width = picture->height = 2;
  picture->pixels.assign(16, 255);
  GameObject* screen = GameObject::Create("Screen");
  screen->transform().Stretch();
  for (int row = 0; row < 4; ++row) {
    GameObject* r = GameObject::Create("Row", screen);
    r->transform().Place({0.5f, 0.1f + 0.2f * static_cast<float>(row)}, {700, 100});
    for (int i = 0; i < 8; ++i) {
      GameObject* item = GameObject::Create("Item", r);
      item->transform().Place({0.1f * static_cast<float>(i + 1), 0.5f}, {60, 60});
      auto* image = item->AddComponent<Image>();
      image->shape = static_cast<Image::Shape>(i % 4);
      if (i == 5) image->sprite = picture;
      item->AddComponent<Wobble>();
      if (i % 2 == 0) item->AddComponent<Text>()->text = "a label longer than a short string";
      item->AddComponent<Button>()->onClick.Add([] {});
    }
  }
  GameObject* form = GameObject::Create("Form", screen);
  auto* name = GameObject::Create("Name", form)->AddComponent<InputField>();
  name->SetText("a name longer than a short string");
  name->Focus();
  GameObject::Create("Pin", form)->AddComponent<InputField>()->password = true;
  GameObject* toast = GameObject::Create("Toast", screen);
  toast->set_sortingOrder(5);
  toast->AddComponent<Image>();
  toast->AddComponent<Text>()->text = "a toast above everything else";
  auto* sparks = GameObject::Create("Sparks", screen)->AddComponent<ParticleEffect>();
  sparks->lifetime = 1000;  // alive for the whole test
  sparks->Play();

  int ticks = 0;
  bool never = false;
  auto* host = screen->AddComponent<Wobble>();
  host->StartRoutine(EveryFrame(&ticks));
  host->StartRoutine(EveryHalfSecond(&ticks));
  host->StartRoutine(EveryRealSecond(&ticks));
  host->StartRoutine(UntilFlag(&never));
  int polls = 0;
  rt.runtime().AddService([&polls, name] { polls += static_cast<int>(name->text().size() > 0); });

  rt.Step(5);  // components start, buffers reach their size
  std::uint64_t allocations = 0;
  {
    AllocationCount count;
    rt.Step(240);  // four seconds of game time: every wait ends a few times
    allocations = count.value();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(renderer.calls, 60) << "the frame drew the screen";
  EXPECT_GT(ticks, 240);
  EXPECT_EQ(polls, 245);

  // The count is real: an allocation made on purpose is seen.
  AllocationCount count;
  auto probe = std::make_unique<std::vector<int>>(100);
  EXPECT_EQ(count.value(), 2u);
}

}  // namespace
}  // namespace ludo
