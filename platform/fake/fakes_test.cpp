// The small fakes: preferences, gallery, permissions, URL opener, debug log.
#include <gtest/gtest.h>

#include "platform/fake/fake_debug_log.h"
#include "platform/fake/fake_gallery_picker.h"
#include "platform/fake/fake_permissions.h"
#include "platform/fake/fake_url_opener.h"
#include "platform/fake/memory_preferences.h"

namespace ludo {
namespace {

TEST(MemoryPreferences, SetGetDeleteAndRefusedKeys) {
  MemoryPreferences prefs;
  EXPECT_FALSE(prefs.HasKey("soundEffectOff"));
  // An absent key gives the caller's fallback, here 9 rather than the default 0.
  EXPECT_EQ(prefs.GetInt("soundEffectOff", 9), 9);
  EXPECT_TRUE(prefs.SetInt("soundEffectOff", 1));
  EXPECT_TRUE(prefs.HasKey("soundEffectOff"));
  EXPECT_EQ(prefs.GetInt("soundEffectOff"), 1);
  EXPECT_TRUE(prefs.DeleteKey("soundEffectOff"));
  // Deleting a key that is already gone still succeeds.
  EXPECT_TRUE(prefs.DeleteKey("soundEffectOff"));
  EXPECT_FALSE(prefs.HasKey("soundEffectOff"));
  // Keys that are empty or contain "=", a line break or a space are refused, and a refused write
  // must leave nothing behind.
  for (const char* bad : {"", "a=b", "line\nbreak", "sp ace"}) {
    EXPECT_FALSE(prefs.SetInt(bad, 1)) << bad;
    EXPECT_FALSE(prefs.HasKey(bad)) << bad;
  }
}

TEST(FakeGalleryPicker, OneOpenPickAnsweredOnceOnPoll) {
  FakeGalleryPicker picker;
  EXPECT_TRUE(picker.Open("image/*", "", nullptr));
  std::string error;
  // The first pick is still open, so a second one is refused with a reason.
  EXPECT_FALSE(picker.Open("image/*", "", &error));
  EXPECT_FALSE(error.empty());
  // An open pick without an outcome yields nothing.
  EXPECT_FALSE(picker.Poll());
  // Two by one pixels at four bytes each make the 8 bytes given here.
  picker.Pick(RgbaImage{2, 1, std::vector<std::uint8_t>(8, 7)});
  auto result = picker.Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->kind, GalleryResult::Kind::kPicked);
  EXPECT_EQ(result->image.width, 2);
  // The outcome was handed over by the previous Poll(), which also closed the pick.
  EXPECT_FALSE(picker.Poll());
  EXPECT_FALSE(picker.IsOpen());
  picker.FailOpening("no gallery");
  EXPECT_FALSE(picker.Open("image/*", "", &error));
  EXPECT_EQ(error, "no gallery");
  // Three calls to Open() were made, but only the first succeeded and counts.
  EXPECT_EQ(picker.open_count(), 1);
  EXPECT_EQ(picker.last_mime_type(), "image/*");
}

TEST(FakePermissions, ConfiguredAnswersAndGrantOnGranted) {
  struct Case {
    PermissionAnswer answer;
    bool held_after;
  } cases[] = {{PermissionAnswer::kGranted, true},
               {PermissionAnswer::kDenied, false},
               {PermissionAnswer::kDeniedForGood, false}};
  for (const auto& c : cases) {
    // A new object for each case keeps a grant from an earlier case from leaking into the next.
    FakePermissions permissions;
    permissions.SetAnswer(c.answer);
    EXPECT_FALSE(permissions.IsGranted(kReadExternalStoragePermission));
    permissions.Request(kReadExternalStoragePermission);
    EXPECT_FALSE(permissions.IsGranted(kReadExternalStoragePermission));  // not before the answer
    auto result = permissions.Poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->answer, c.answer);
    EXPECT_EQ(result->permission, kReadExternalStoragePermission);
    EXPECT_EQ(permissions.IsGranted(kReadExternalStoragePermission), c.held_after);
    // One request gives exactly one answer.
    EXPECT_FALSE(permissions.Poll());
  }
}

TEST(FakeUrlOpener, RecordsWebAddressesAndRefusesOthers) {
  FakeUrlOpener opener;
  std::string error;
  EXPECT_TRUE(opener.Open("https://pay.example/?a=1;b", &error));
  // The scheme is matched without regard to case, and the address is recorded as written.
  EXPECT_TRUE(opener.Open("HTTP://x", &error));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://", "", "-x"}) {
    EXPECT_FALSE(opener.Open(bad, &error)) << bad;
  }
  opener.FailOpening(true);
  EXPECT_FALSE(opener.Open("https://ok.example", &error));
  // Neither the refused addresses nor the one that failed to open were added.
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://pay.example/?a=1;b", "HTTP://x"}));
}

TEST(FakeDebugLog, KeepsLinesByLevel) {
  FakeDebugLog log;
  log.Log("musicOn :True");
  log.Warning("Missing permission");
  log.Error("Downloading Failed: x");
  EXPECT_TRUE(log.Contains("musicOn"));
  EXPECT_FALSE(log.Contains("absent"));
  EXPECT_EQ(log.Count(FakeDebugLog::Level::kWarning), 1);
  // Lines keep the order of logging across levels, so the error logged third has index 2.
  EXPECT_EQ(log.lines()[2].level, FakeDebugLog::Level::kError);
}

}  // namespace
}  // namespace ludo
