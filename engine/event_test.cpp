/*
 * Checks events whose handlers change the event while it is being invoked, the independence of
 * copied events, and the values of animation curves and gradients.
 */
#include "engine/event.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/ui/animation_curve.h"
#include "engine/ui/gradient.h"

namespace ludo {
namespace {

TEST(Event, RemoveByTokenAlsoDuringInvoke) {
  Event<int> event;
  int sum = 0;
  EventToken second = 0;
  event.Add([&](int v) {
    sum += v;
    event.Remove(second);  // the later handler is skipped from now on
  });
  second = event.Add([&](int v) { sum += 100 * v; });
  event.Add([&](int) { event.Add([&](int v) { sum += 1000 * v; }); });
  // With v = 1 the first handler adds 1 and removes the second before its turn; the third adds a
  // handler that waits for the next Invoke. So sum is 1, and the first, third and new handlers
  // remain.
  event.Invoke(1);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(event.size(), 3u);
}

TEST(Event, ARunningHandlerOutlivesTheReplacementOfTheHandlers) {
  Event<> event;
  std::string seen;
  std::string long_text(100, 'x');  // a capture too big for std::function's own storage
  event.Add([&event, &seen, long_text] {
    event = Event<>();  // replaces every handler, this one included
    seen = long_text;   // still reads its own capture
  });
  event.Invoke();
  EXPECT_EQ(seen, long_text);
  EXPECT_TRUE(event.empty());

  // Copies carry their own handlers.
  int calls = 0;
  Event<> original;
  original.Add([&calls] { ++calls; });
  Event<> copy = original;
  original.Clear();
  copy.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST(AnimationCurve, DefaultEasesAndHoldsEnds) {
  AnimationCurve curve;
  for (float u : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    // The default curve should ease in and out: u = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(curve.Evaluate(u), 3 * u * u - 2 * u * u * u, 1e-6) << u;
  }
  EXPECT_EQ(curve.Evaluate(-1), 0);
  EXPECT_EQ(curve.Evaluate(2), 1);
  AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{0, 0}, {1, 0.5f}});
  Color mid = g.Evaluate(0.25f);
  // A quarter of the way from red to blue leaves 0.75 red. Alpha has its last key at 0.5, so at
  // 0.25 it is already half way.
  EXPECT_NEAR(mid.r, 0.75f, 1e-6);
  EXPECT_NEAR(mid.b, 0.25f, 1e-6);
  EXPECT_NEAR(mid.a, 0.5f, 1e-6);
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
}  // namespace ludo
