/*
 * Checks how numbers, texts and pictures reach their bound controls, with a null between two
 * labels so that skipping an empty entry is covered. The counting tests advance a test clock in
 * fixed steps and compare the label after them, which makes each expected text a matter of
 * arithmetic.
 */
#include "client/util/u_number.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/util/u_image.h"
#include "client/util/u_string.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

class DisplayValuesTest : public ::testing::Test {
 protected:
  DisplayValuesTest() {
    label = object->AddComponent<Text>();
    other = object->AddComponent<Text>();
    number.textComps = {label, nullptr, other};
  }

  // One step is 0.25 seconds, a quarter of the one-second counts below. The runtime is declared
  // ahead of object because the panel is created in it.
  testing::TestRuntime rt{0.25};
  GameObject* object = GameObject::Create("Panel");
  Text* label = nullptr;
  Text* other = nullptr;
  // Declared last and so destroyed first, while the runtime is still there for stopping a count.
  uNumber number;
};

TEST_F(DisplayValuesTest, ShowsTheValueByTheDisplayRules) {
  struct Case {
    double value;
    bool commas, k, emptyIfZero;
    std::string prefix, suffix, expected;
  };
  // With K, 1234567.9 becomes 1234.5679 thousands and shows one decimal, 1,234.6K. Without K the
  // expected texts round down: 1,234,567, and -3 for -2.5.
  const Case cases[] = {
      {0, false, false, true, "Rs ", "/-", ""},
      {0, false, false, false, "Rs ", "/-", "Rs 0/-"},
      {1234567.9, true, true, true, "", " pts", "1,234.6K pts"},
      {1234567.9, true, false, false, "$", "", "$1,234,567"},
      {15000, false, true, true, "", "", "15K"},
      {-2.5, true, false, true, "", "", "-3"},
  };
  for (const auto& c : cases) {
    number.formatWithCommas = c.commas;
    number.formatWithK = c.k;
    number.displayEmptyIfZero = c.emptyIfZero;
    number.prefix = c.prefix;
    number.suffix = c.suffix;
    number.set_value(c.value);
    EXPECT_EQ(label->text, c.expected) << c.value;
    EXPECT_EQ(other->text, c.expected) << c.value;
    EXPECT_EQ(number.value(), c.value);
  }
}

TEST_F(DisplayValuesTest, InterpolateValueCountsOnRealTimeAndEndsExactly) {
  number.InterpolateValue(100, 0, 1);
  // The stored value is the target from the start; only the labels count up.
  EXPECT_EQ(number.value(), 100);
  EXPECT_EQ(label->text, "0");
  rt.Step();
  EXPECT_EQ(label->text, "25");
  rt.runtime().SetMaxDelta(0.01);
  rt.StepBy(0.5);  // real time drives the count, not the capped game time
  // Elapsed real time is 0.25 + 0.5 = 0.75 seconds, hence 75, although game time may now move only
  // 0.01 per frame.
  EXPECT_EQ(label->text, "75");
  EXPECT_TRUE(number.cr);
  rt.Step(2);
  // The first of these steps brings t to 1, which ends the loop and shows the exact value.
  EXPECT_EQ(label->text, "100");
  EXPECT_FALSE(number.cr);
}

TEST_F(DisplayValuesTest, ASecondInterpolateValueCountsOnlyFromItsOwnStart) {
  number.InterpolateValue(100, 0, 1);
  rt.Step(2);
  number.InterpolateValue(200, 150, 1);
  EXPECT_EQ(label->text, "150");
  rt.Step(3);  // the first count would have ended by now
  // Three steps give t = 0.75, and 150 + 50 * 0.75 = 187.5 shows as 187.
  EXPECT_EQ(label->text, "187");
  EXPECT_TRUE(number.cr);
  rt.Step(2);
  EXPECT_EQ(label->text, "200");
  EXPECT_FALSE(number.cr);
}

TEST_F(DisplayValuesTest, ZeroDurationShowsTheValueAtOnce) {
  number.InterpolateValue(42, 0, 0);
  // With t and duration both 0 the loop body is skipped, so nothing is divided by zero.
  EXPECT_EQ(label->text, "42");
  EXPECT_FALSE(number.cr);
}

TEST_F(DisplayValuesTest, DestroyingANumberStopsItsCount) {
  auto counted = std::make_unique<uNumber>();
  counted->textComps = {label};
  counted->InterpolateValue(100, 0, 1);
  rt.Step();
  counted.reset();
  rt.Step(6);  // under AddressSanitizer a step of the count would fail here
  // The one step before the reset wrote 25; a count still running would have reached 100.
  EXPECT_EQ(label->text, "25");
}

TEST_F(DisplayValuesTest, StringAndImageGoToEveryPresentTarget) {
  uString text;
  text.textComps = {label, nullptr, other};
  text.set_value("Hello");
  EXPECT_EQ(label->text, "Hello");
  EXPECT_EQ(other->text, "Hello");

  auto* first = object->AddComponent<Image>();
  auto* second = object->AddComponent<Image>();
  auto picture = std::make_shared<const RgbaImage>();
  uImage image;
  image.imageComps = {first, nullptr, second};
  image.set_sprite(picture);
  // Pointers are compared, so each image must hold this very picture, not an equal copy.
  EXPECT_EQ(first->sprite, picture);
  EXPECT_EQ(second->sprite, picture);
  EXPECT_EQ(image.sprite(), picture);
}

}  // namespace
}  // namespace ludo
