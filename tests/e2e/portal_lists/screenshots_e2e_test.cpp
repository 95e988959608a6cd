// The portal's report, pin, activation, help-desk and document screens in a real window under
// Xvfb, with the demo member's data: each screenshot must show that screen (its heading, its
// controls where they belong) and, for a list, one card per entry the server has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/portal_lists/portal_e2e.h"
#include "tests/e2e/portal_lists/report_checks.h"

namespace ludo::e2e {
namespace {

struct Rgb {
  int r, g, b;
};

// The canvas is 720 x 1280; a screenshot may be larger or smaller, so points are scaled.
Rgb At(const RgbaImage& image, float x, float y) {
  int px = static_cast<int>(x / 720 * static_cast<float>(image.width));
  int py = static_cast<int>(y / 1280 * static_cast<float>(image.height));
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
  return {p[0], p[1], p[2]};
}
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

// Dark (ink) pixels in a canvas band: drawn text.
int InkPixels(const RgbaImage& image, float y0, float y1, float x0 = 0, float x1 = 720) {
  int count = 0;
  for (float y = y0; y < y1; y += 1280.0f / static_cast<float>(image.height)) {
    for (float x = x0; x < x1; x += 720.0f / static_cast<float>(image.width)) {
      Rgb p = At(image, x, y);
      count += p.r < 110 && p.g < 110 && p.b < 130;
    }
  }
  return count;
}

// White cards met going down the canvas column x = 26 (inside a card, left of its text), from y0.
int Cards(const RgbaImage& image, float y0, float y1) {
  int cards = 0;
  bool inside = false;
  for (float y = y0; y < y1; y += 1) {
    bool white = Near(At(image, 26, y), {255, 255, 255});
    if (white && !inside) ++cards;
    inside = white;
  }
  return cards;
}

using ScreenshotsE2eTest = PortalE2eTest;

TEST_F(ScreenshotsE2eTest, EveryScreenIsDrawnWithItsOwnContent) {
  const std::string member = demo["member_id"], password = demo["member_password"];
  const std::string token = Login(member, password);
  std::string script = OpenPortal(member, password);
  std::map<std::string, std::size_t> counts;
  for (const ReportCheck& check : ReportChecks()) {
    nlohmann::json entries = Entries(check, Get(check.path + member, token).Json());
    counts[check.screen] = entries.size();
    script += CheckScreenSteps(check, entries) + "advance 0.3\nscreenshot " + folder + "/" + check.screen + ".png\n";
  }
  for (const char* screen : {"PinGeneration", "ActivateId"}) {
    script += ShowScreenSteps("Pins", screen) + "advance 0.8\nscreenshot " + folder + "/" + screen + ".png\n";
  }
  script += ShowScreenSteps("Account", "Documents") + "advance 0.5\nscreenshot " + folder + "/Documents.png\n";
  RunOptions options;
  options.window = true;
  options.seconds = 120;
  ClientRun run = Run(script, options);
  ASSERT_EQ(run.code, 0) << run.output;
  // Kept for a look when LUDO_KEEP_SCREENSHOTS names a folder.
  if (const char* keep = std::getenv("LUDO_KEEP_SCREENSHOTS")) {
    std::filesystem::create_directories(keep);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".png") {
        std::filesystem::copy_file(entry.path(), std::string(keep) + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }

  for (const ReportCheck& check : ReportChecks()) {
    SCOPED_TRACE(check.screen);
    RgbaImage shot = LoadPng(folder + "/" + check.screen + ".png");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(Near(At(shot, 5, 5), {24, 32, 64})) << "the portal's top bar";
    EXPECT_GT(InkPixels(shot, 120, 180, 20, 700), 150) << "the screen's heading";
    // One card per entry the server has; at least five cards fit on every list, so a longer list
    // fills the screen.
    const float top = std::string(check.screen) == "DirectMembers" ? 290 : std::string(check.screen) == "HelpDesk" ? 400 : 200;
    const int count = static_cast<int>(counts[check.screen]);
    const int cards = Cards(shot, top + 40, 1262);
    if (count <= 5) {
      EXPECT_EQ(cards, count);
    } else {
      EXPECT_GE(cards, 5);
      EXPECT_LE(cards, count);
    }
    EXPECT_GT(InkPixels(shot, top + 40, 1262, 30, 700), 80 * std::min(count, 5)) << "row texts";
  }
  RgbaImage pins = LoadPng(folder + "/PinGeneration.png");
  ASSERT_FALSE(pins.empty());
  EXPECT_GT(InkPixels(pins, 200, 250, 300, 700), 50) << "the balance";
  EXPECT_TRUE(Near(At(pins, 170, 110 + 90 + 3 * 60 + 30 + 42), {46, 125, 50})) << "the generate button";
  RgbaImage activate = LoadPng(folder + "/ActivateId.png");
  ASSERT_FALSE(activate.empty());
  EXPECT_TRUE(Near(At(activate, 170, 110 + 130 + 160 + 42), {46, 125, 50})) << "the proceed button";
  EXPECT_GT(InkPixels(activate, 240, 340, 20, 700), 300) << "the note";
  RgbaImage documents = LoadPng(folder + "/Documents.png");
  ASSERT_FALSE(documents.empty());
  for (int i = 0; i < 4; ++i) {
    const float y = 110 + 90 + 20 + 200.0f * static_cast<float>(i);
    EXPECT_TRUE(Near(At(documents, 60, y + 90), {46, 125, 50})) << "document button " << i;
    EXPECT_GT(InkPixels(documents, y, y + 40, 20, 700), 100) << "document caption " << i;
    EXPECT_FALSE(Near(At(documents, 580, y + 90), {46, 160, 67})) << "no marker before a pick";
  }
}

}  // namespace
}  // namespace ludo::e2e
