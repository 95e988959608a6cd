/*
 * Exercises Settings and ReadSecretFile through real files in the temporary directory and a real
 * environment variable. Each test writes its input with WriteTemp, then looks at the values or the
 * error text that come back.
 */
#include "common/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace ludo {
namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
  auto path = (std::filesystem::temp_directory_path() / name).string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a test opens it.
  std::ofstream(path) << text;
  return path;
}

TEST(Settings, FileValuesCommentsAndEnvironmentOverride) {
  auto path = WriteTemp("ludo_settings_test.conf",
                        "# league\nlisten = 127.0.0.1:8080  # trailing comment\n\n limit=  5 \n");
  Settings settings("LUDO_TEST_");
  std::string error;
  ASSERT_TRUE(settings.LoadFile(path, &error)) << error;
  EXPECT_EQ(settings.GetOr("listen", ""), "127.0.0.1:8080");
  EXPECT_EQ(settings.GetIntOr("limit", 0), 5);
  EXPECT_FALSE(settings.Get("missing"));

  ::setenv("LUDO_TEST_TOKEN_LIFETIME", "900", 1);
  settings.Set("token-lifetime", "60");
  // The environment wins although Set came later, and once the variable is gone the stored 60
  // shows, because Get reads the environment on each call.
  EXPECT_EQ(settings.GetIntOr("token-lifetime", 0), 900);
  ::unsetenv("LUDO_TEST_TOKEN_LIFETIME");
  EXPECT_EQ(settings.GetIntOr("token-lifetime", 0), 60);
}

TEST(Settings, MalformedLineAndNumberAreReported) {
  Settings settings;
  std::string error;
  EXPECT_FALSE(settings.LoadFile(WriteTemp("ludo_settings_bad.conf", "ok = 1\njust words\n"), &error));
  EXPECT_NE(error.find(":2:"), std::string::npos) << error;
  EXPECT_FALSE(settings.LoadFile("/nonexistent/ludo.conf", &error));

  settings.Set("port", "80x");
  // Until this call, error holds the text about the unreadable file, which has no "port" in it, so
  // the next check passes only if GetInt replaced it.
  EXPECT_FALSE(settings.GetInt("port", &error));
  EXPECT_NE(error.find("port"), std::string::npos);
}

TEST(Settings, SecretFileLosesOneTrailingNewline) {
  EXPECT_EQ(ReadSecretFile(WriteTemp("ludo_secret_test", "ABC123\n")), "ABC123");
  EXPECT_FALSE(ReadSecretFile("/nonexistent/secret"));
}

}  // namespace
}  // namespace ludo
