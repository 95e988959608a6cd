/*
 * Checks delayed calls by counting them while a test runtime advances game time in fixed frames.
 * Most tests create an action, step to just before or onto its due frame, and compare both the
 * count and whether cr() still names a routine. The last two tests turn to the host that carries
 * the routines: how it goes with its scene and how it is replaced when switched off.
 */
#include "client/util/delayed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/util/common_mono.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

// Frames of a quarter second: delays of whole seconds end on exact frame boundaries.
class DelayedTest : public ::testing::Test {
 protected:
  testing::TestRuntime rt{0.25};
  int calls = 0;
  std::function<void()> count = [this] { ++calls; };
};

TEST_F(DelayedTest, ZeroOrNegativeDelayCallsBeforeReturning) {
  for (const float delay : {0.0f, -1.0f}) {
    calls = 0;
    const auto action = Delayed::Function(count, delay);
    EXPECT_EQ(calls, 1) << delay;
    // The call was made while the routine was being started, so there was no pending routine to
    // remember.
    EXPECT_FALSE(action.cr()) << delay;
  }
}

TEST_F(DelayedTest, CallsOnceInTheFrameTheDelayHasPassed) {
  const auto action = Delayed::Function(count, 1.0f);
  EXPECT_TRUE(action.cr());
  // Three frames are 0.75 seconds, just short of the delay; the fourth completes it.
  rt.Step(3);
  EXPECT_EQ(calls, 0);
  rt.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(action.cr());
  rt.Step(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, WaitsOnGameTimeNotRealTime) {
  // The cap cuts the two-second step below to 0.25, so three more frames are needed to fill the
  // second.
  rt.runtime().SetMaxDelta(0.25);
  Delayed::Function(count, 1.0f);
  rt.StepBy(2.0);  // two real seconds, but a quarter second of game time
  EXPECT_EQ(calls, 0);
  rt.Step(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, CancelBeforeTheCallPreventsItAndAfterItDoesNothing) {
  auto cancelled = Delayed::Function(count, 1.0f);
  rt.Step(2);
  cancelled.CancelAction();
  EXPECT_FALSE(cancelled.cr());
  rt.Step(8);
  EXPECT_EQ(calls, 0);

  auto made = Delayed::Function(count, 0.5f);
  rt.Step(2);
  ASSERT_EQ(calls, 1);
  made.CancelAction();
  // The handle is already empty here, so cancelling returns at once.
  made.CancelAction();
  rt.Step(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, TwoInvokesMakeTwoCalls) {
  Delayed::Action<> action(count, 1.0f);
  const RoutineHandle first = action.cr();
  // cr() now names the second routine, but the first keeps waiting and still makes its call.
  action.Invoke();
  EXPECT_NE(action.cr(), first);
  rt.Step(4);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(action.cr());
}

TEST_F(DelayedTest, AFinishedCallLeavesANewerPendingCallCancellable) {
  Delayed::Action<> action(count, 1.0f);
  rt.Step(2);
  action.Invoke();  // due half a second after the first
  const RoutineHandle second = action.cr();
  rt.Step(2);
  ASSERT_EQ(calls, 1);
  // The first call carries token 1 while cr() belongs to token 2, so finishing it leaves the newer
  // handle alone.
  EXPECT_EQ(action.cr(), second);
  action.CancelAction();
  rt.Step(8);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, DroppingTheHandleDoesNotCancel) {
  { Delayed::Function(count, 0.5f); }
  // The waiting routine shares ownership of the state, so the function outlives the dropped
  // action.
  rt.Step(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, PassesTheStoredArguments) {
  std::vector<std::string> seen;
  const auto one = Delayed::Function([&](int a) { seen.push_back(std::to_string(a)); }, 7, 0.0f);
  Delayed::Function([&](int a, std::string b) { seen.push_back(std::to_string(a) + b); }, 1,
                    std::string("x"), 0.25f);
  const auto three = Delayed::Function(
      [&](char a, double b, bool c) { seen.push_back(a + std::to_string(b) + (c ? "!" : "?")); },
      'c', 0.5, true, 0.5f);
  EXPECT_EQ(one.param(), 7);
  EXPECT_EQ(three.param3(), true);
  rt.Step(2);
  // The order follows the delays: 0 is called inside Function, 0.25 in frame 1 and 0.5 in frame 2.
  // std::to_string prints 0.5 with six decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"7", "1x", "c0.500000!"}));
}

TEST_F(DelayedTest, AFunctionMayInvokeItsOwnActionAgain) {
  // Declared empty so that the function can refer to the action it belongs to. The delay must be
  // above 0: otherwise the first call would come inside emplace(), before the optional holds a
  // value.
  std::optional<Delayed::Action<>> action;
  action.emplace([&] {
    // Invoking here stores a newer token before the current call finishes, so that call does not
    // clear the new handle. The calls come in frames 1, 2 and 3.
    if (++calls < 3) action->Invoke();
  }, 0.25f);
  rt.Step(5);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(action->cr());
}

TEST_F(DelayedTest, ASceneChangeEndsPendingCallsAndAFreshHostAppears) {
  EXPECT_EQ(GameObject::Find("CommonMono"), nullptr);  // created on demand only
  auto action = Delayed::Function(count, 1.0f);
  CommonMono* first = CommonMono::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "CommonMono");
  EXPECT_EQ(GameObject::Find("CommonMono"), &first->gameObject());

  rt.runtime().scenes().Register("Other", [](Scene&) {});
  rt.runtime().scenes().LoadScene("Other");
  rt.Step();
  EXPECT_EQ(GameObject::Find("CommonMono"), nullptr);
  // Twice the delay, so a call that had survived the scene change would show.
  rt.Step(8);
  EXPECT_EQ(calls, 0);
  action.CancelAction();  // the host is gone: nothing to do, and no host is made for it
  EXPECT_EQ(GameObject::Find("CommonMono"), nullptr);

  Delayed::Function(count, 0.25f);
  GameObject* fresh = GameObject::Find("CommonMono");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->scene(), &rt.runtime().scenes().active());
  rt.Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, ASwitchedOffHostIsReplaced) {
  CommonMono* first = CommonMono::instance();
  // Switching off does not destroy the host, so the cached pointer stays set and instance() has to
  // notice the inactive state.
  first->gameObject().SetActive(false);
  CommonMono* second = CommonMono::instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isActiveAndEnabled());
  // The replacement is now the cached host, so asking again creates no third one.
  EXPECT_EQ(CommonMono::instance(), second);
}

}  // namespace
}  // namespace ludo
