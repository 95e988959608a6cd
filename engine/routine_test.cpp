/*
 * Drives routines on a component with a manual clock, checking when each wait ends and how runs
 * are stopped. The coroutines report through a log or counters reached by reference or pointer, so
 * these must outlive the last resume. Starting a routine already runs it to its first wait, and
 * the expected counts begin from there.
 */
#include "engine/routine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

class Host : public Component {};

struct RoutineTest : ::testing::Test {
  testing::TestRuntime rt{0.1};
  GameObject* object = GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  std::vector<std::string> log;
};

Routine Waits(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame{};
  log.push_back("frame");
  co_await WaitSeconds{0.3};
  log.push_back("seconds");
}

TEST_F(RoutineTest, RunsToFirstWaitInsideStartThenOncePerFrame) {
  auto handle = host->StartRoutine(Waits(log));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  EXPECT_TRUE(host->IsRunning(handle));
  rt.Step();
  EXPECT_EQ(log.back(), "frame");
  rt.Step(2);  // 0.2 s of the 0.3 s wait
  EXPECT_EQ(log.size(), 2u);
  rt.Step();
  EXPECT_EQ(log.back(), "seconds");
  EXPECT_FALSE(host->IsRunning(handle));
}

Routine Nested(std::vector<std::string>& log);
Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_await WaitSeconds{0.2};
  log.push_back("inner done");
}
Routine Nested(std::vector<std::string>& log) {
  co_await Inner(log);
  log.push_back("outer done");
}

TEST_F(RoutineTest, AwaitedSubRoutineRunsToItsEndFirst) {
  host->StartRoutine(Nested(log));
  EXPECT_EQ(log, std::vector<std::string>{"inner"});
  // Two steps cover the 0.2 s wait, and the outer routine goes on in the same step in which the
  // inner one ends.
  rt.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(RoutineTest, StopByHandleByNameAndWithHost) {
  auto a = host->StartRoutine(Waits(log), "a");
  host->StartRoutine(Waits(log), "b");
  host->StartRoutine(Waits(log), "b");
  EXPECT_EQ(rt.runtime().routines().CountFor(host), 3u);
  host->StopRoutine(a);
  host->StopRoutine(std::string_view("b"));
  EXPECT_EQ(rt.runtime().routines().CountFor(host), 0u);
  rt.Step(10);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "start"}));

  host->StartRoutine(Waits(log));
  object->SetActive(false);  // a disabled host ends its routines
  EXPECT_EQ(rt.runtime().routines().size(), 0u);
  EXPECT_FALSE(host->StartRoutine(Waits(log)));  // refused while inactive
}

Routine StopsItself(Host* host, RoutineHandle* self, int* after) {
  // This wait lets StartRoutine return and fill *self, which is still a default handle during the
  // start.
  co_await NextFrame{};
  // The run is executing, so this just marks it; the body goes on to the next co_await, after
  // which the scheduler destroys the frame.
  host->StopRoutine(*self);
  co_await NextFrame{};
  ++*after;
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  int after = 0;
  RoutineHandle self;
  self = host->StartRoutine(StopsItself(host, &self, &after));
  rt.Step(5);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(rt.runtime().routines().size(), 0u);
}

Routine RealTime(int* done) {
  co_await WaitRealSeconds{1.0};
  ++*done;
}

TEST_F(RoutineTest, RealTimeWaitFollowsTheClockNotGameTime) {
  int done = 0;
  rt.runtime().SetMaxDelta(0.1);  // game time is capped per frame, real time is not
  host->StartRoutine(RealTime(&done));
  // Real time reaches 0.6 s and then 1.2 s, past the 1.0 s wait, while game time gains at most 0.1
  // s a frame.
  rt.StepBy(0.6);
  EXPECT_EQ(done, 0);
  rt.StepBy(0.6);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(rt.runtime().time().game_time, 0.2 + 0.1 * 0, 0.21);
}

Routine UntilFlag(bool* flag, int* done) {
  co_await WaitUntil{[flag] { return *flag; }};
  ++*done;
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  int done = 0;
  host->StartRoutine(UntilFlag(&flag, &done));
  rt.Step(3);
  EXPECT_EQ(done, 0);
  flag = true;
  rt.Step();
  EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, ThousandsOfFramesOnTheManualClock) {
  int done = 0;
  // The pointer is a parameter, which the coroutine frame copies; a capture would live in the
  // lambda object, gone before the first step.
  host->StartRoutine([](int* d) -> Routine {
    for (int i = 0; i < 1000; ++i) co_await NextFrame{};
    ++*d;
  }(&done));
  // The start reaches the first of 1000 waits, so 999 steps lead to the last one and one more ends
  // the loop.
  rt.Step(999);
  EXPECT_EQ(done, 0);
  rt.Step();
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace ludo
