/*
 * Runs the opener against a real child process: a recorder script takes the browser's place and
 * writes its arguments to a file, which the test waits for and compares byte for byte. The refusal
 * and start-failure tests look at the returned error and the log instead, so they wait for
 * nothing.
 */
#include "platform/desktop/desktop_url_opener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/desktop/temp_folder.h"
#include "platform/fake/fake_debug_log.h"

namespace ludo {
namespace {

// A stand-in browser that writes its argument count and arguments (NUL-separated) to `out`,
// renaming into place so a reader never sees half a file.
std::string RecorderScript(const TempFolder& temp, const std::string& out) {
  // The script puts `out` between single quotes, so that path must hold no single quote itself.
  return temp.Write("browser",
                    "#!/bin/sh\n"
                    "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > '" +
                        out + ".part'\n"
                        "mv '" + out + ".part' '" + out + "'\n",
                    true);
}

std::string WaitForFile(const std::string& path) {
  // At most 10000 naps of 1 ms, so at least ten seconds before giving up. A file that never came
  // reads as empty text, which fails the caller's comparison instead of hanging the test.
  for (int i = 0; i < 10000 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopUrlOpener, AddressArrivesAsOneUntouchedArgument) {
  TempFolder temp;
  const std::string out = temp.File("argv");
  FakeDebugLog log;
  auto opener = NewDesktopUrlOpener(log, RecorderScript(temp, out));
  // A shell would split this at the spaces and `;` and run the `$(...)` and backquoted parts. The
  // `touch` would then leave a file behind, which the test looks for below.
  const std::string url =
      "https://pay.example/p?id=LL 1;rm -rf ~ $(touch " + temp.File("pwned") + ") `id` &x='\"|>y";
  std::string error;
  ASSERT_TRUE(opener->Open(url, &error)) << error;
  // The NUL is built by count because appending the literal "\0" would add nothing.
  EXPECT_EQ(WaitForFile(out), "1\n" + url + std::string(1, '\0'));
  EXPECT_FALSE(std::filesystem::exists(temp.File("pwned")));
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST(DesktopUrlOpener, NonWebAddressesAreRefusedAndLogged) {
  TempFolder temp;
  FakeDebugLog log;
  auto opener = NewDesktopUrlOpener(log, RecorderScript(temp, temp.File("argv")));
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "--help", "", "http://"};
  for (const char* url : refused) {
    // Fresh for each address, so an earlier error cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(opener->Open(url, &error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
  EXPECT_EQ(log.Count(FakeDebugLog::Level::kWarning), 5);
}

TEST(DesktopUrlOpener, MissingBrowserProgramFails) {
  FakeDebugLog log;
  // The '/' keeps PATH out of it, so an installed xdg-open cannot be found instead.
  auto opener = NewDesktopUrlOpener(log, "/nonexistent/xdg-open");
  std::string error;
  EXPECT_FALSE(opener->Open("https://example.org/", &error));
  EXPECT_NE(error.find("/nonexistent/xdg-open"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("Cannot open address"));
}

}  // namespace
}  // namespace ludo
