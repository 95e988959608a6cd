/*
 * Compares UrlOrigin with a table of addresses and expected origins, then checks SameOrigin on
 * pairs that differ in one respect.
 */
#include "platform/url_origin.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

TEST(UrlOrigin, SchemeHostAndPortAsBrowsersCompareThem) {
  // In the row with two '@' signs the last one ends the user part, so the host is accounts.test.
  // The last four rows have no usable origin and expect an empty string.
  struct Case {
    const char* url;
    const char* origin;
  } cases[] = {
      {"http://accounts.test/api/AccountAPI?userid=1", "http://accounts.test:80"},
      {"HTTP://Accounts.TEST:80/x", "http://accounts.test:80"},
      {"https://league.example", "https://league.example:443"},
      {"https://league.example:8443/a#b", "https://league.example:8443"},
      {"http://user:pw@evil.test@accounts.test/", "http://accounts.test:80"},
      {"http://[::1]:8080/health", "http://[::1]:8080"},
      {"http://127.0.0.1:00080/", "http://127.0.0.1:80"},
      {"ftp://accounts.test/", ""},
      {"accounts.test/api", ""},
      {"http:///nohost", ""},
      {"http://host:port/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOrigin(c.url), c.origin) << c.url;
  EXPECT_TRUE(SameOrigin("http://a.test/x", "http://A.test:80/y?z"));
  EXPECT_FALSE(SameOrigin("https://a.test/", "http://a.test/")) << "https to http is another origin";
  // Origins must match as a whole; a shared beginning is not enough.
  EXPECT_FALSE(SameOrigin("http://a.test/", "http://a.test.evil/"));
  EXPECT_FALSE(SameOrigin("", ""));
}

}  // namespace
}  // namespace ludo
