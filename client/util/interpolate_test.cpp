/*
 * Runs interpolations against a test runtime whose clock moves only when a test steps it, so the
 * value at each frame can be worked out in advance. Constructing an interpolation performs its
 * first step, four steps then cover the quarter-second duration, and a fifth writes the exact end.
 * The tests read the property between steps to pin down that sequence, and the ways it can be cut
 * short.
 */
#include "client/util/interpolate.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {

// The default curve in closed form: 0.25 gives 0.15625, 0.5 gives 0.5 and 0.75 gives 0.84375.
float Ease(float u) { return 3 * u * u - 2 * u * u * u; }

// Frames of 1/16 s and durations of a quarter second: four frames, each u an exact quarter.
class InterpolateTest : public ::testing::Test {
 protected:
  // Declaration order matters: the runtime must exist before the object is created, and the object
  // before its transform is bound.
  testing::TestRuntime rt{1.0 / 16};
  GameObject* object = GameObject::Create("Token");
  Transform& t = object->transform();
};

TEST_F(InterpolateTest, PositionShowsStartThenEasesThenSetsTheEndExactly) {
  Interpolate::Position move(t, {0, 0, 0}, {1, 0, 0}, 0.25f, true);
  EXPECT_EQ(t.localPosition.x, 0.0f);
  EXPECT_TRUE(move.isRunning());
  for (int frame = 1; frame <= 3; ++frame) {
    rt.Step();
    EXPECT_FLOAT_EQ(t.localPosition.x, Ease(frame / 4.0f)) << frame;
  }
  rt.Step();
  EXPECT_FLOAT_EQ(t.localPosition.x, 1.0f);
  EXPECT_TRUE(move.isRunning());  // t has reached the duration; the exact end comes next frame
  // The curve has already brought x to 1, so it is moved away to prove that the last frame really
  // writes the end value.
  t.localPosition.x = 0.5f;
  rt.Step();
  EXPECT_EQ(t.localPosition, (Vec3{1, 0, 0}));
  EXPECT_FALSE(move.isRunning());
}

TEST_F(InterpolateTest, PositionMovesTheWorldPositionUnlessLocal) {
  GameObject* child = GameObject::Create("Child", object);
  // With the parent at 100, a world x of 10 differs from the local x, so writing the wrong one
  // would show.
  object->transform().localPosition = {100, 0, 0};
  Interpolate::Position move(child->transform(), {10, 10, 0}, {20, 10, 0}, 0.25f);
  EXPECT_EQ(child->transform().position(), (Vec3{10, 10, 0}));
  rt.Step(5);
  EXPECT_EQ(child->transform().position(), (Vec3{20, 10, 0}));
}

TEST_F(InterpolateTest, RunsOnRealTime) {
  // Caps game time per frame, so the two clocks drift apart and only real time can give the
  // halfway value.
  rt.runtime().SetMaxDelta(0.01);
  Interpolate::Position move(t, {0, 0, 0}, {1, 0, 0}, 0.25f, true);
  rt.StepBy(0.125);  // half the duration in real time, 0.01 s of game time
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f);
}

TEST_F(InterpolateTest, ScaleFollowsACurveBeyondOneAndSettlesOnTheEnd) {
  // The middle key puts the curve at 1.2 halfway through, which two of the four frames reach: 2 *
  // 1.2 is 2.4.
  const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  Interpolate::Scale grow(t, {0, 0, 0}, {2, 2, 2}, 0.25f, overshoot);
  rt.Step(2);
  EXPECT_FLOAT_EQ(t.localScale.x, 2.4f);  // beyond the end scale
  rt.Step(3);
  EXPECT_EQ(t.localScale, (Vec3{2, 2, 2}));
}

TEST_F(InterpolateTest, EulersBlendDegreesWithoutWrapping) {
  Interpolate::Eulers turn(t, {0, 0, 350}, {0, 0, 10}, 0.25f, true);
  rt.Step(2);
  // Halfway from 350 to 10 is 180 by plain arithmetic; the short way round would pass through 0.
  EXPECT_FLOAT_EQ(t.localEulerAngles.z, 180.0f);
  rt.Step(3);
  EXPECT_EQ(t.localEulerAngles, (Vec3{0, 0, 10}));
}

TEST_F(InterpolateTest, UIGraphicColorBlendsWithTheSharedCurve) {
  auto* image = object->AddComponent<Image>();
  Interpolate::UIGraphicColor fade(*image, Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.25f);
  EXPECT_EQ(image->color, (Color{0, 0, 0, 0}));
  rt.Step();
  EXPECT_FLOAT_EQ(image->color.a, Ease(0.25f));
  rt.Step(4);
  EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
}

TEST_F(InterpolateTest, StopHalfwayLeavesTheHalfwayValueAndStillReportsRunning) {
  Interpolate::Position move(t, {0, 0, 0}, {1, 0, 0}, 0.25f, true);
  rt.Step(2);
  move.Stop();
  // More frames than the interpolation had left, so it would have reached 1 had it not been
  // stopped.
  rt.Step(6);
  EXPECT_FLOAT_EQ(t.localPosition.x, 0.5f);
  EXPECT_TRUE(move.isRunning());
}

TEST_F(InterpolateTest, ZeroOrNegativeDurationSetsTheEndInTheConstructor) {
  // No Step is called in this loop: elapsed time 0 is not below either duration, so the first pass
  // through the routine goes straight to the end value.
  for (const float duration : {0.0f, -1.0f}) {
    auto* image = object->AddComponent<Image>();
    Interpolate::Position move(t, {0, 0, 0}, {3, 4, 5}, duration, true);
    Interpolate::Scale scale(t, {0, 0, 0}, {2, 2, 2}, duration);
    Interpolate::Eulers turn(t, {0, 0, 0}, {0, 0, 90}, duration, true);
    Interpolate::UIGraphicColor fade(*image, Color{0, 0, 0, 0}, Color{1, 0, 0, 1}, duration);
    EXPECT_EQ(t.localPosition, (Vec3{3, 4, 5}));
    EXPECT_EQ(t.localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(t.localEulerAngles, (Vec3{0, 0, 90}));
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(move.isRunning());
    // Reset so that the second pass cannot succeed on the position left by the first.
    t.localPosition = {};
  }
}

TEST_F(InterpolateTest, ASceneChangeStopsItWhereItStands) {
  // Keeps the object alive across the scene change, so the routine can end only because its host
  // is gone, and t stays readable.
  GameObject::DontDestroyOnLoad(object);
  Interpolate::Position move(t, {0, 0, 0}, {1, 0, 0}, 0.25f, true);
  rt.Step(2);
  rt.runtime().scenes().Register("Other", [](Scene&) {});
  rt.runtime().scenes().LoadScene("Other");
  rt.Step();  // this frame's step still runs, then the scene goes with its host
  const float stood = t.localPosition.x;
  EXPECT_LT(stood, 1.0f);
  rt.Step(6);
  EXPECT_EQ(t.localPosition.x, stood);
}

TEST_F(InterpolateTest, EndsWhenTheObjectIsDestroyed) {
  Interpolate::Position move(t, {0, 0, 0}, {1, 0, 0}, 0.25f, true);
  rt.Step();
  // From here on t refers to a destroyed transform, so only the handle is examined.
  GameObject::Destroy(object);
  rt.Step(6);  // under AddressSanitizer a write to the freed object would fail here
  EXPECT_FALSE(move.isRunning());
}

}  // namespace
}  // namespace ludo
