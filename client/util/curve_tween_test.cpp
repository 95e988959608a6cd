/*
 * Steps CurveTween through fixed frames and checks the target's values and the number of start and
 * end events. The fixture leaves the object switched off with an end point at x = 4 and the
 * default linear curves over one second, so an unchanged tween moves 1 per frame. A test adjusts
 * the fields, switches the object on, which runs the first step at once, and then steps the
 * runtime.
 */
#include "client/util/curve_tween.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

// Quarter-second frames. Tweens start before the first frame, where the frame time is still 0.
class CurveTweenTest : public ::testing::Test {
 protected:
  CurveTweenTest() {
    object->SetActive(false);
    tween = object->AddComponent<CurveTween>();
    tween->onStart.Add([this] { ++starts; });
    tween->onEnd.Add([this] { ++ends; });
    tween->endPoint.valAbsolute = {4, 0, 0};
  }
  float X() const { return object->transform().localPosition.x; }

  testing::TestRuntime rt{0.25};
  GameObject* object = GameObject::Create("Effect");
  CurveTween* tween = nullptr;
  int starts = 0;
  int ends = 0;
};

TEST_F(CurveTweenTest, StartsOnActivationAndFollowsTheCurvesFrameByFrame) {
  object->SetActive(true);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(X(), 0.0f);
  for (int frame = 1; frame <= 4; ++frame) {
    rt.Step();
    EXPECT_FLOAT_EQ(X(), static_cast<float>(frame)) << frame;
    EXPECT_EQ(ends, 0) << frame;
  }
  // Frame 4 reached x = 4 but then waited for the next frame, so onEnd comes in frame 5.
  rt.Step();
  EXPECT_EQ(X(), 4.0f);
  EXPECT_EQ(tween->x, 4.0f);
  EXPECT_EQ(ends, 1);
  rt.Step(4);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(CurveTweenTest, ALoopRaisesStartAndEndOncePerPass) {
  tween->duration = 0.5f;
  tween->loop = true;
  object->SetActive(true);
  rt.Step(11);  // the first pass ends in frame 3, each later one two frames after
  // Ends fall in frames 3, 5, 7, 9 and 11, and the restart in frame 11 is the sixth start. Later
  // passes are a frame shorter because they begin in a frame that already has its quarter second.
  EXPECT_EQ(ends, 5);
  EXPECT_EQ(starts, 6);
}

TEST_F(CurveTweenTest, AZeroDurationLoopRestartsOncePerFrameInsteadOfRecursing) {
  tween->duration = 0;
  tween->loop = true;
  object->SetActive(true);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(X(), 4.0f);
  rt.Step(3);
  // One pass on activation and one in each of the three frames.
  EXPECT_EQ(ends, 4);
  EXPECT_EQ(starts, 4);
}

TEST_F(CurveTweenTest, AnEndPointOnAMovingObjectEndsExactlyOnItsLastValue) {
  GameObject* mover = GameObject::Create("Mover");
  tween->space = CurveTween::Space::Global;
  tween->endPoint.valReference = &mover->transform();
  object->SetActive(true);
  for (int frame = 1; frame <= 5; ++frame) {
    mover->transform().localPosition = {10.0f * frame, 3, 0};
    rt.Step();
  }
  // The time runs out in frame 4 with the mover at x = 40; the last apply in frame 5 reads 50, so
  // the object does not stay a frame behind.
  EXPECT_EQ(object->transform().position(), mover->transform().position());
  EXPECT_EQ(ends, 1);
}

TEST_F(CurveTweenTest, WaitsTheInitialDelayAfterTheStartEvent) {
  tween->initialDleay = 0.5f;
  object->SetActive(true);
  EXPECT_EQ(starts, 1);
  rt.Step();
  EXPECT_EQ(X(), 0.0f);
  rt.Step();
  // The delay ends in frame 2, and the same frame's quarter second is applied at once.
  EXPECT_GT(X(), 0.0f);
}

TEST_F(CurveTweenTest, ScalesWithAnUnclampedBlend) {
  tween->scope = CurveTween::Scope::Scale;
  tween->startPoint.valAbsolute = {1, 1, 1};
  tween->endPoint.valAbsolute = {3, 3, 3};
  tween->yCurve = AnimationCurve::Linear(0, 0, 1, 2);  // y goes twice as far
  object->SetActive(true);
  rt.Step(2);
  // At half time x is 1 + 2 * 0.5 = 2, while the y curve already gives 1, so y is 3; at the end
  // that curve gives 2 and y is 1 + 2 * 2 = 5.
  EXPECT_EQ(object->transform().localScale, (Vec3{2, 3, 2}));
  rt.Step(3);
  EXPECT_EQ(object->transform().localScale, (Vec3{3, 5, 3}));
}

TEST_F(CurveTweenTest, SwitchingOffEndsItAndSwitchingOnStartsAgain) {
  object->SetActive(true);
  rt.Step(2);
  object->SetActive(false);
  rt.Step(4);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  EXPECT_EQ(ends, 0);
  object->SetActive(true);
  EXPECT_EQ(starts, 2);
  EXPECT_FLOAT_EQ(X(), 1.0f);  // restarted from 0 and took this frame's quarter second at once
}

TEST_F(CurveTweenTest, EndTweenStopsEveryRunningPass) {
  object->SetActive(true);
  tween->StartTween();  // a second routine beside the first
  EXPECT_EQ(starts, 2);
  rt.Step();
  tween->EndTween();
  // Well past the one-second duration, so a routine left running would have raised onEnd.
  rt.Step(8);
  EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace ludo
