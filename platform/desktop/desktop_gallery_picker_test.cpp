/*
 * Drives the real picker with small shell scripts standing in for the file dialog, so process
 * start, pipe reading and exit codes are exercised without a display. The fixture writes a valid
 * picture and a garbage file into a temporary folder, and its Chooser() helper builds a script
 * with a given output and exit code. Tests open a pick and poll until it answers. One further test
 * checks how the options follow the environment.
 */
#include "platform/desktop/desktop_gallery_picker.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/scoped_env.h"
#include "platform/desktop/temp_folder.h"
#include "platform/fake/fake_debug_log.h"
#include "platform/stb/stb_image_codec.h"

namespace ludo {
namespace {

using Kind = GalleryResult::Kind;

// Polls up to 10000 times with a pause of at least 1 ms, so a silent chooser gets ten seconds or
// more before the caller's assertion fails.
std::optional<GalleryResult> PollUntilAnswered(GalleryPicker& picker) {
  for (int frame = 0; frame < 10000; ++frame) {
    if (auto result = picker.Poll()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

class DesktopGalleryPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four bytes per pixel. The size is above the picker's limit, so scaling has to take place.
    RgbaImage big{1024, 600, std::vector<std::uint8_t>(1024 * 600 * 4, 128)};
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(codec_->EncodePng(big, &png, nullptr));
    // The space in the name shows that a path is taken whole.
    picture_ = temp_.Write("big picture.png", std::string(png.begin(), png.end()));
    garbage_ = temp_.Write("garbage.png", "not a picture");
  }

  // A chooser that prints `output` and exits with `exit_code`.
  std::string Chooser(const std::string& output, int exit_code) {
    // The counter gives each script its own file, since a table builds several before running the
    // first. The text sits in single quotes in the script, so `output` must not contain one. The
    // newline printed after it is what Poll() strips.
    return temp_.Write("chooser" + std::to_string(++choosers_),
                       "#!/bin/sh\nprintf '%s\\n' '" + output + "'\nexit " +
                           std::to_string(exit_code) + "\n",
                       true);
  }

  TempFolder temp_;
  std::unique_ptr<ImageCodec> codec_ = NewStbImageCodec();
  FakeDebugLog log_;
  std::string picture_, garbage_;
  int choosers_ = 0;
};

// Each row gives a chooser, a fallback and the expected outcome. The cancelled row has a fallback
// set to show that closing the dialog does not trigger it, while exit 5 does.
TEST_F(DesktopGalleryPickerTest, OutcomesOfTheChooser) {
  struct Case {
    const char* name;
    std::string chooser;
    std::string fallback;
    Kind want;
  } cases[] = {
      {"picked", Chooser(picture_, 0), "", Kind::kPicked},
      {"closed without a pick", Chooser("", 1), picture_, Kind::kCancelled},
      {"unreadable picture", Chooser(garbage_, 0), "", Kind::kFailed},
      {"missing file", Chooser(temp_.File("absent.png"), 0), "", Kind::kFailed},
      {"chooser error, no fallback", Chooser("", 5), "", Kind::kFailed},
      {"chooser error, fallback", Chooser("", 5), picture_, Kind::kPicked},
      {"no chooser, fallback", "/nonexistent/zenity", picture_, Kind::kPicked},
  };
  for (const auto& c : cases) {
    auto picker = NewDesktopGalleryPicker(*codec_, log_, {c.chooser, c.fallback});
    std::string error;
    ASSERT_TRUE(picker->Open("image/*", "", &error)) << c.name << ": " << error;
    EXPECT_TRUE(picker->IsOpen()) << c.name;
    // Holds for the fallback row as well, where no process runs but the result is still due.
    EXPECT_FALSE(picker->Open("image/*", "", &error)) << c.name;  // one pick at a time
    auto result = PollUntilAnswered(*picker);
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(result->kind, c.want) << c.name << ": " << result->error;
    EXPECT_FALSE(picker->IsOpen()) << c.name;
    // A result is handed out once.
    EXPECT_FALSE(picker->Poll()) << c.name;
    if (c.want == Kind::kPicked) {
      // 1024 by 600 is halved to 512 by 300, so the longer side fits and the proportions stay.
      EXPECT_EQ(result->image.width, 512) << c.name;
      EXPECT_EQ(result->image.height, 300) << c.name;
    } else if (c.want == Kind::kFailed) {
      EXPECT_FALSE(result->error.empty()) << c.name;
    }
  }
}

// With nothing to start and nothing to fall back on, Open() itself fails, and its message names
// the variable that would help.
TEST_F(DesktopGalleryPickerTest, NoChooserAndNoFallbackCannotOpen) {
  auto picker = NewDesktopGalleryPicker(*codec_, log_, {"/nonexistent/zenity", ""});
  std::string error;
  EXPECT_FALSE(picker->Open("image/*", "", &error));
  EXPECT_NE(error.find("LUDO_GALLERY_FILE"), std::string::npos) << error;
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_FALSE(picker->Poll());
}

// The script writes each argument on a line of its own. The title's `;` and `$(x)` must arrive
// unchanged, which they would not if a shell read the command.
TEST_F(DesktopGalleryPickerTest, ChooserGetsTitleAndImageFilterAsSeparateArguments) {
  const std::string args = temp_.File("args");
  std::string chooser = temp_.Write(
      "recording-chooser",
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args + "'\nexit 1\n", true);
  auto picker = NewDesktopGalleryPicker(*codec_, log_, {chooser, ""});
  ASSERT_TRUE(picker->Open("image/*", "Pick a card; $(x)", nullptr));
  // Exit 1 yields a cancelled result, which is enough to know that the script has finished
  // writing.
  ASSERT_TRUE(PollUntilAnswered(*picker));
  std::ifstream in(args);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(in, line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"--file-selection", "--title=Pick a card; $(x)",
                                           "--file-filter=Images | *.png *.PNG *.jpg *.jpeg *.JPG *.JPEG"}));
}

// Either display variable alone keeps zenity. The last row sets both to empty strings, which
// counts as having no display.
TEST(DesktopGalleryOptions, FromEnvironment) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* file;
    std::string want_chooser, want_fallback;
  } cases[] = {
      {":0", nullptr, "/tmp/card.png", "zenity", "/tmp/card.png"},
      {nullptr, "wayland-0", nullptr, "zenity", ""},
      {nullptr, nullptr, "/tmp/card.png", "", "/tmp/card.png"},
      {"", "", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
        file("LUDO_GALLERY_FILE", c.file);
    DesktopGalleryOptions options = DesktopGalleryOptions::FromEnvironment();
    EXPECT_EQ(options.chooser, c.want_chooser);
    EXPECT_EQ(options.fallback_file, c.want_fallback);
  }
}

}  // namespace
}  // namespace ludo
