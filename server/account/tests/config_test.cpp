/*
 * Checks how settings texts become a typed configuration, and which texts are refused. Each test
 * builds a Settings object with a prefix meant to match nothing in the environment, sets keys by
 * hand and loads. A refused load must give a false result and also fill the error text.
 */
#include "server/account/config.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(LoadAccountConfig, DefaultsAndOverrides) {
  Settings s("LUDO_ACCOUNT_TEST_UNSET_");
  std::string error;
  auto c = LoadAccountConfig(s, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->server.listen_port, 8080);
  EXPECT_TRUE(c->server.api_secret.empty());
  EXPECT_EQ(c->league.plans.size(), 3u);
  EXPECT_EQ(c->league.level_rates_bp.size(), 10u);
  EXPECT_EQ(c->league.withdraw_min, 20000);
  EXPECT_TRUE(c->server.io_thread_reads);
  s.Set("listen", "0.0.0.0:9000");
  s.Set("io_thread_reads", "off");
  s.Set("plans", "7:Solo:100:pool-a");
  s.Set("level_rates_bp", "100,50");
  s.Set("withdraw_min", "50");
  c = LoadAccountConfig(s, &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->server.listen_host, "0.0.0.0");
  EXPECT_EQ(c->server.listen_port, 9000);
  ASSERT_NE(c->league.FindPlan(7), nullptr);
  // The plan text says 100 and the loaded amount is 10000, so amounts are held in hundredths;
  // withdraw_min below goes from 50 to 5000 the same way.
  EXPECT_EQ(c->league.FindPlan(7)->amount, 10000);
  EXPECT_EQ(c->league.FindPlan(7)->pool, "pool-a");
  EXPECT_EQ(c->league.level_rates_bp.size(), 2u);
  EXPECT_EQ(c->league.withdraw_min, 5000);
  EXPECT_FALSE(c->server.io_thread_reads);
}

TEST(LoadAccountConfig, RefusesMalformedValues) {
  // Each pair is loaded alone on fresh settings, so one bad value must be enough. The rates list
  // has eleven entries, and the second api_secret has 27 characters, one short of the accepted
  // length.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"listen", "nohost"}, {"plans", "1:x"}, {"level_rates_bp", "1,2,3,4,5,6,7,8,9,10,11"},
           {"tds_bp", "20000"}, {"threads", "zero"}, {"sqlite_synchronous", "OFF"}, {"login_id_prefix", "L1"},
           {"api_secret", "SHORTSECRET"}, {"api_secret", "QWERTYUIOPASDFGHJKLZXCVBNM1"}, {"trusted_proxies", "proxy.local"},
           {"hash_workers", "0"}, {"list_max", "0"}, {"io_thread_reads", "yes"}}) {
    Settings s("LUDO_ACCOUNT_TEST_UNSET_");
    s.Set(key, value);
    std::string error;
    EXPECT_FALSE(LoadAccountConfig(s, &error)) << key;
    EXPECT_FALSE(error.empty()) << key;
  }
}

TEST(LoadAccountConfig, TellsWhyASecretIsTooShort) {
  Settings s("LUDO_ACCOUNT_TEST_UNSET_");
  s.Set("api_secret", "ABC123");
  std::string error;
  EXPECT_FALSE(LoadAccountConfig(s, &error));
  EXPECT_NE(error.find("28"), std::string::npos) << error;
  // Twenty-six letters and two digits make exactly 28 characters, the shortest length that passes.
  s.Set("api_secret", "QWERTYUIOPASDFGHJKLZXCVBNM12");
  EXPECT_TRUE(LoadAccountConfig(s, &error)) << error;
}

TEST(ParseListen, HostAndPort) {
  std::string host;
  std::uint16_t port = 0;
  EXPECT_TRUE(ParseListen("[::1]:80", &host, &port));
  EXPECT_EQ(host, "::1");
  EXPECT_FALSE(ParseListen(":80", &host, &port));
  // 70000 does not fit the 16-bit port, whose largest value is 65535.
  EXPECT_FALSE(ParseListen("h:70000", &host, &port));
}

}  // namespace
}  // namespace ludo::account
