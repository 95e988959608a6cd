/*
 * Checks the store through real files: each test writes with one store or by hand, then reads with
 * a newly made one, since a store loads only when it is constructed. The folder lookup is tested
 * by setting environment variables for a scope.
 */
#include "platform/desktop/file_preferences.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/desktop/scoped_env.h"
#include "platform/desktop/temp_folder.h"

namespace ludo {
namespace {

TEST(FilePreferences, SurvivesARestart) {
  TempFolder temp;
  const std::string folder = temp.File("config/ludo-league");
  {
    // The first store is gone before the second is made, so the values below can only have come
    // from the file.
    auto prefs = NewFilePreferences(folder);
    EXPECT_TRUE(prefs->SetInt("soundEffectOff", 1));
    EXPECT_TRUE(prefs->SetInt("musicOff", 1));
    EXPECT_TRUE(prefs->SetInt("negative", -42));
    EXPECT_TRUE(prefs->DeleteKey("musicOff"));
  }
  auto again = NewFilePreferences(folder);
  EXPECT_TRUE(again->HasKey("soundEffectOff"));
  EXPECT_EQ(again->GetInt("soundEffectOff"), 1);
  EXPECT_EQ(again->GetInt("negative"), -42);
  EXPECT_FALSE(again->HasKey("musicOff"));
  // A deleted key gives the caller's fallback again.
  EXPECT_EQ(again->GetInt("musicOff", 7), 7);
  // The temporary file must have been renamed away, not left beside the real one.
  EXPECT_FALSE(std::filesystem::exists(folder + "/preferences.tmp"));
}

TEST(FilePreferences, DamagedFileKeepsWhatCanBeRead) {
  // Each text holds one good soundEffectOff line among damage: control bytes, no '=', a number
  // beyond int, an empty key or value, a missing last newline, trailing NULs.
  const std::string cases[] = {
      "soundEffectOff=1\n\x01\x02\xff garbage\nmusicOff=abc\n",
      "noequals\nsoundEffectOff=1\nhuge=99999999999999999999\n",
      "soundEffectOff=1",  // no final newline
      "bad key=3\nsoundEffectOff=1\n=5\nmusicOff=\n",
      std::string("soundEffectOff=1\n\0\0\0", 20),
  };
  for (const auto& text : cases) {
    TempFolder temp;
    temp.Write("preferences", text);
    auto prefs = NewFilePreferences(temp.path());
    EXPECT_EQ(prefs->GetInt("soundEffectOff"), 1) << text;
    EXPECT_FALSE(prefs->HasKey("musicOff")) << text;
    EXPECT_FALSE(prefs->HasKey("huge")) << text;
    // The next change writes a clean file that keeps the good entry.
    EXPECT_TRUE(prefs->SetInt("musicOff", 1));
    auto again = NewFilePreferences(temp.path());
    EXPECT_EQ(again->GetInt("soundEffectOff"), 1) << text;
    EXPECT_EQ(again->GetInt("musicOff"), 1) << text;
  }
}

TEST(FilePreferences, UnwritableFolderKeepsTheValueForThisRun) {
  TempFolder temp;
  const std::string blocker = temp.Write("file", "");
  auto prefs = NewFilePreferences(blocker + "/inside");  // a folder cannot live under a file
  EXPECT_FALSE(prefs->SetInt("soundEffectOff", 1));
  EXPECT_EQ(prefs->GetInt("soundEffectOff"), 1);
  // Unlike the failed save above, a key holding '=' is refused before it reaches memory.
  EXPECT_FALSE(prefs->SetInt("a=b", 1));
  EXPECT_FALSE(prefs->HasKey("a=b"));
}

TEST(FilePreferences, DefaultFolderFollowsXdgConfigHome) {
  // A fixed HOME keeps the expected paths the same on every machine.
  ScopedEnv home("HOME", "/home/member");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/tmp/xdg-config");
    EXPECT_EQ(DefaultPreferencesFolder(), "/tmp/xdg-config/ludo-league");
  }
  // The cast lets the list have one element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* unusable : {"relative/ignored", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv config("XDG_CONFIG_HOME", unusable);
    EXPECT_EQ(DefaultPreferencesFolder(), "/home/member/.config/ludo-league");
  }
}

}  // namespace
}  // namespace ludo
