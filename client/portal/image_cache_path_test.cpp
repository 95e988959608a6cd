/*
 * Checks CachePathFor from both sides: addresses that must map to an exact file and folder, and
 * addresses that must be refused with a reason. Both tests are tables run in a loop, with the
 * address traced so a failure names its case. The paths are only compared as text, so "/data" need
 * not exist.
 */
#include "client/portal/image_cache_path.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

TEST(ImageCachePathTest, APlainPathIsKeptUnderTheCacheFolder) {
  struct Case {
    const char* url;
    const char* file;
    const char* folder;
  };
  const Case cases[] = {
      {"https://img.example.com/avatars/7/me.png", "/data/image-cache/avatars/7/me.png", "/data/image-cache/avatars/7"},
      {"http://h/a.png", "/data/image-cache/a.png", "/data/image-cache"},
      // Character 8 is where the search for the path starts, as for "https://".
      {"http://host.example/pics/x.jpg", "/data/image-cache/pics/x.jpg", "/data/image-cache/pics"},
      // A percent-encoded dot is a plain file name character here: no folder is left.
      {"https://h.test/%2e%2e/x.png", "/data/image-cache/%2e%2e/x.png", "/data/image-cache/%2e%2e"},
      {"https://h.test/a..b/x...png", "/data/image-cache/a..b/x...png", "/data/image-cache/a..b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto path = CachePathFor("/data", c.url);
    // ASSERT rather than EXPECT, because the lines below dereference `path`; a failure here ends
    // the test and skips the remaining cases.
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->localUrl, c.file);
    EXPECT_EQ(path->localDir, c.folder);
  }
}

TEST(ImageCachePathTest, AddressesThatCouldNameAFileOutsideTheCacheHaveNoCachePath) {
  const char* urls[] = {
      "https://h.test/../../etc/passwd",
      "https://h.test/a/../../x.png",
      "https://h.test/a/./x.png",
      "https://h.test/..",
      "https://h.test//etc/passwd",
      "https://h.test/a//x.png",
      "https://h.test/folder/",
      "https://h.test/",
      "https://h.test",
      "https://h.test/a\\..\\..\\x.png",
      "https://h.test/x.png?name=../../y",
      "https://h.test/x.png#../../y",
      "https://h.test/a\nb.png",
      "https://h.test/a%00b/\x01.png",
      "short",
  };
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    // Declared inside the loop so that a reason from an earlier address cannot satisfy the check
    // below.
    std::string why;
    EXPECT_FALSE(CachePathFor("/data", url, &why).has_value());
    EXPECT_FALSE(why.empty());
  }
  // The segment is 256 + 4 = 260 bytes, over the limit of 255, while the whole path of 261 bytes
  // stays under 1024.
  EXPECT_FALSE(CachePathFor("/data", "https://h.test/" + std::string(256, 'a') + ".png").has_value());
  EXPECT_FALSE(CachePathFor("/data", "https://h.test" + std::string(600, '/') ).has_value());
  EXPECT_FALSE(CachePathFor("", "https://h.test/x.png").has_value()) << "no data folder, no cache";
}

}  // namespace
}  // namespace ludo
