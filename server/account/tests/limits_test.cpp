#include <gtest/gtest.h>

#include "server/account/guard/client_address.h"
#include "server/account/guard/rate_limiter.h"

namespace ludo::account {
namespace {

TEST(RateLimiter, AtMostMaxPerKeyWithinTheWindow) {
  RateLimiter r(2, 1000);
  EXPECT_TRUE(r.TryTake("a", 0));
  EXPECT_TRUE(r.TryTake("a", 100));
  std::int64_t retry = 0;
  EXPECT_FALSE(r.TryTake("a", 200, &retry));
  EXPECT_EQ(retry, 800);
  EXPECT_TRUE(r.TryTake("b", 200)) << "keys are counted apart";
  EXPECT_FALSE(r.TryTake("a", 999));
  EXPECT_TRUE(r.TryTake("a", 1000)) << "the first event has left the window";
  EXPECT_FALSE(r.TryTake("a", 1001));
}

TEST(ClientAddress, TheForwardedAddressCountsOnlyFromATrustedProxy) {
  const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
  struct Case {
    const char* peer;
    const char* forwarded;
    const char* client;
  } cases[] = {
      {"203.0.113.5", "198.51.100.7", "203.0.113.5"},             // not a proxy: its header is the client's own text
      {"10.0.0.1", "", "10.0.0.1"},                               // a proxy that sent no header
      {"10.0.0.1", "198.51.100.7", "198.51.100.7"},
      {"10.0.0.1", "1.2.3.4, 198.51.100.7", "198.51.100.7"},      // the left part was written by the client
      {"10.0.0.1", "198.51.100.7, 10.0.0.2", "198.51.100.7"},     // proxies in a chain are skipped
      {"10.0.0.1", "198.51.100.7,10.0.0.2 ", "198.51.100.7"},
      {"10.0.0.1", "2001:db8::1", "2001:db8::1"},
      {"10.0.0.1", "not-an-address", "10.0.0.1"},
      {"10.0.0.1", "198.51.100.7, garbage", "10.0.0.1"},
      {"10.0.0.1", "10.0.0.2", "10.0.0.1"},                       // only proxies named
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClientAddress(c.peer, c.forwarded, proxies), c.client) << c.peer << " / " << c.forwarded;
  }
  EXPECT_EQ(ClientAddress("10.0.0.1", "198.51.100.7", {}), "10.0.0.1") << "no proxy trusted by default";
}

}  // namespace
}  // namespace ludo::account
