/*
 * Checks the key-colour tween and the gradient tween by stepping a test runtime in fixed frames
 * and comparing exact colours and end counts. The fixture builds a switched-off object with an
 * image and a ColorTween; a test sets the fields it needs, switches the object on, which starts
 * the tween at once, and then steps. The gradient tests build a second object of the same shape
 * and count its ends in the same counter.
 */
#include "client/util/color_tween.h"

#include <gtest/gtest.h>

#include "client/util/color_tween2.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Quarter-second frames; tweens start before the first frame.
class ColorTweenTest : public ::testing::Test {
 protected:
  ColorTweenTest() {
    // Switched off first, because `startOnEnable` is set by default and the tween would otherwise
    // start before a test has set its fields.
    object->SetActive(false);
    image = object->AddComponent<Image>();
    tween = object->AddComponent<ColorTween>();
    tween->onEnd.Add([this] { ++ends; });
  }

  // Declared first so that the runtime exists when the object below is created, and is destroyed
  // last.
  testing::TestRuntime rt{0.25};
  GameObject* object = GameObject::Create("Effect");
  Image* image = nullptr;
  ColorTween* tween = nullptr;
  int ends = 0;
};

TEST_F(ColorTweenTest, ThreeKeysOverTwoSecondsSpendOneSecondOnEachSegment) {
  tween->keyColors = {kBlack, kRed, kWhite};
  tween->duration = 2;
  object->SetActive(true);
  EXPECT_EQ(image->color, kBlack);
  rt.Step(2);
  EXPECT_EQ(image->color, (Color{0.5f, 0, 0, 1}));
  rt.Step(2);
  EXPECT_EQ(image->color, kRed);
  // Three keys make two segments: 2 / (3 - 1) = 1 second each.
  EXPECT_EQ(tween->lotDuration, 1.0f);
  rt.Step(2);  // the second segment picks up in the frame after the first one ended
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 1}));
  rt.Step(2);
  EXPECT_EQ(image->color, kWhite);
  // The blend reaches white in frame 8, but the pass still waits for the next frame, so onEnd
  // comes in frame 9.
  EXPECT_EQ(ends, 0);
  rt.Step();
  EXPECT_EQ(ends, 1);
}

TEST_F(ColorTweenTest, AlphaOnlyKeepsEachGraphicsOwnColour) {
  image->color = kRed;
  // The white of the keys must not show: only their alpha, 0 to 1, reaches the red image.
  tween->keyColors = {Color{1, 1, 1, 0}, kWhite};
  tween->alphaOnly = true;
  object->SetActive(true);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
  rt.Step(2);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
  rt.Step(3);
  EXPECT_EQ(image->color, kRed);
}

TEST_F(ColorTweenTest, AdditionalTargetsFollowTheMainOne) {
  GameObject* other = GameObject::Create("Other");
  auto* second = other->AddComponent<Image>();
  second->color = kBlack;
  tween->keyColors = {kBlack, kWhite};
  // The null entry checks that an empty slot is passed over.
  tween->additionalTargets = {second, nullptr};
  object->SetActive(true);
  rt.Step(2);
  EXPECT_EQ(second->color, image->color);
  EXPECT_EQ(second->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(ColorTweenTest, ZeroDurationGivesTheLastColourAtOnceAndDoesNotLoop) {
  tween->keyColors = {kBlack, kRed};
  tween->duration = 0;
  tween->loop = true;
  object->SetActive(true);
  EXPECT_EQ(image->color, kRed);
  EXPECT_EQ(ends, 1);
  rt.Step(4);
  EXPECT_EQ(ends, 1);
}

TEST_F(ColorTweenTest, ASingleKeyIsTakenAtOnceAndALoopOfItWaitsAFrame) {
  tween->keyColors = {kRed};
  tween->loop = true;
  object->SetActive(true);
  EXPECT_EQ(image->color, kRed);
  EXPECT_EQ(ends, 1);
  rt.Step(3);
  // One end on activation and one in each of the three frames: 1 + 3 = 4.
  EXPECT_EQ(ends, 4);
}

TEST_F(ColorTweenTest, NoKeyColoursIsRefused) {
  tween->keyColors.clear();
  image->color = kBlack;
  object->SetActive(true);
  // Six frames are 1.5 seconds, longer than the default duration of 1, so a late end would be
  // caught too.
  rt.Step(6);
  EXPECT_EQ(image->color, kBlack);
  EXPECT_EQ(ends, 0);
}

TEST_F(ColorTweenTest, GradientTweenShowsTheStartFirstAndTheEndLast) {
  GameObject* holder = GameObject::Create("Gradient");
  holder->SetActive(false);
  auto* graphic = holder->AddComponent<Image>();
  auto* tween2 = holder->AddComponent<ColorTween2>();
  tween2->gradient = Gradient({{kBlack, 0}, {kWhite, 1}}, {{1, 0}, {1, 1}});
  tween2->onEnd.Add([this] { ++ends; });
  holder->SetActive(true);
  EXPECT_EQ(graphic->color, kBlack);
  rt.Step();
  EXPECT_EQ(graphic->color, kBlack);  // the first frame still shows the start
  rt.Step();
  EXPECT_EQ(graphic->color, (Color{0.25f, 0.25f, 0.25f, 1}));
  rt.Step(2);
  // Frames 3 and 4 show 0.5 and 0.75; the loop ends in frame 5, which gives white and raises
  // onEnd.
  EXPECT_EQ(ends, 0);
  rt.Step();
  EXPECT_EQ(graphic->color, kWhite);
  EXPECT_EQ(ends, 1);
}

TEST_F(ColorTweenTest, GradientTweenWithZeroDurationEndsAtOnceWithoutLooping) {
  GameObject* holder = GameObject::Create("Gradient");
  holder->SetActive(false);
  auto* graphic = holder->AddComponent<Image>();
  graphic->color = kRed;
  auto* tween2 = holder->AddComponent<ColorTween2>();
  tween2->gradient = Gradient({{kBlack, 0}, {kWhite, 1}}, {{0, 0}, {0.5f, 1}});
  tween2->duration = 0;
  tween2->loop = true;
  tween2->alphaOnly = true;
  tween2->onEnd.Add([this] { ++ends; });
  holder->SetActive(true);
  // Red is the image's own colour; only the alpha of 0.5 comes from the gradient's end.
  EXPECT_EQ(graphic->color, (Color{1, 0, 0, 0.5f}));
  rt.Step(3);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace ludo
