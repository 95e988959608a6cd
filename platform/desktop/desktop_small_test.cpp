// App info, the stream log and permissions of the desktop.
#include <cstdio>
#include <regex>

#include <gtest/gtest.h>

#include "platform/desktop/desktop_app_info.h"
#include "platform/desktop/desktop_permissions.h"
#include "platform/desktop/scoped_env.h"
#include "platform/desktop/stderr_debug_log.h"

namespace ludo {
namespace {

TEST(DesktopAppInfo, VersionFromTheBuildAndXdgDataFolder) {
  // A fixed HOME makes the default folder predictable in the rows below.
  ScopedEnv home("HOME", "/home/member");
  // Accepts exactly three groups of digits, such as 1.2.3.
  EXPECT_TRUE(std::regex_match(NewDesktopAppInfo()->Version(), std::regex(R"(\d+\.\d+\.\d+)")));
  struct Case {
    const char* xdg_data_home;
    std::string override_folder, want;
  } cases[] = {
      {"/data", "", "/data/ludo-league"},
      {nullptr, "", "/home/member/.local/share/ludo-league"},
      {"not/absolute", "", "/home/member/.local/share/ludo-league"},
      {"/data", "/tmp/mine/", "/tmp/mine"},
  };
  // A relative XDG_DATA_HOME is ignored in favour of the default under HOME. An explicit folder
  // wins over the variable, gets no application subfolder and loses its trailing slash.
  for (const auto& c : cases) {
    ScopedEnv data("XDG_DATA_HOME", c.xdg_data_home);
    EXPECT_EQ(NewDesktopAppInfo(c.override_folder)->DataFolder(), c.want);
  }
}

// An ordinary line carries only the program tag, while the other two levels add their name after
// it.
TEST(StreamDebugLog, WritesOneRedactedLinePerCallWithItsLevel) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    // The inner scope ends the log before the stream is read and closed.
    auto log = NewStreamDebugLog(out);
    log->Log("musicOn :True");
    log->Warning("request SecretKey: ABCDEF0123456789ABCDEF012345");
    log->Error("POST /api?userid=LL1&password=hunter2");
  }
  // A stream opened for update must be repositioned between writing and reading.
  std::rewind(out);
  std::string text(4096, '\0');
  // Cuts the buffer to the bytes actually read, so the comparison sees no padding.
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  EXPECT_EQ(text,
            "[ludo] musicOn :True\n"
            "[ludo] warning: request SecretKey: ***\n"
            "[ludo] error: POST /api?userid=LL1&password=***\n");
}

TEST(DesktopPermissions, EverythingHeldAndEveryRequestGranted) {
  auto permissions = NewDesktopPermissions();
  EXPECT_TRUE(permissions->IsGranted(kReadExternalStoragePermission));
  // Nothing is queued until something has been requested.
  EXPECT_FALSE(permissions->Poll());
  permissions->Request(kReadExternalStoragePermission);
  auto answer = permissions->Poll();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->permission, kReadExternalStoragePermission);
  EXPECT_EQ(answer->answer, PermissionAnswer::kGranted);
  // One request gives one answer.
  EXPECT_FALSE(permissions->Poll());
}

}  // namespace
}  // namespace ludo
