// The game server's small parts: settings, the listen address and the request budget.
#include <gtest/gtest.h>

#include "server/game/game_config.h"
#include "server/game/token_bucket.h"

namespace ludo::game {
namespace {

TEST(GameConfig, DefaultsAreTheDemoLayout) {
  Settings settings("LUDO_GAME_TEST_UNSET_");
  GameConfig config;
  std::string error;
  ASSERT_TRUE(LoadGameConfig(settings, &config, &error)) << error;
  EXPECT_EQ(config.port, 9933);
  // ASSERT, not EXPECT: the lines below index both zones, so a shorter list has to end the test
  // here.
  ASSERT_EQ(config.zones.size(), 2u);
  EXPECT_EQ(config.zones[0].name, "LudoGame");
  EXPECT_EQ(config.zones[1].name, "BasicExamples");
}

TEST(GameConfig, ReadsZonesRoomsAndLimits) {
  Settings settings("LUDO_GAME_TEST_UNSET_");
  // List order gives the index: B comes second, so `zones[1]` gets the rooms and extension set
  // below, while A, with no keys of its own, shows the default extension.
  settings.Set("zones", " A ,B");
  settings.Set("zone.B.rooms", "The Lobby, Hall");
  settings.Set("zone.B.extension", "test");
  settings.Set("max_keys", "12");
  // The host itself holds colons, so the port is what follows the closing bracket, and the
  // brackets are not part of `host`.
  settings.Set("listen", "[::1]:80");
  GameConfig config;
  std::string error;
  ASSERT_TRUE(LoadGameConfig(settings, &config, &error)) << error;
  EXPECT_EQ(config.host, "::1");
  EXPECT_EQ(config.port, 80);
  EXPECT_EQ(config.zones[1].rooms, (std::vector<std::string>{"The Lobby", "Hall"}));
  EXPECT_EQ(config.zones[1].extension, "test");
  EXPECT_EQ(config.zones[0].extension, "none");
  EXPECT_EQ(config.limits.max_keys, 12);
}

TEST(GameConfig, RefusesMalformedValues) {
  struct Case {
    const char* key;
    const char* value;
    const char* error;
  };
  // Each case sets one key on fresh settings, so the error can come only from that key. 70000 is
  // above the largest port, 65535; " , " holds only blank names.
  const Case cases[] = {
      {"listen", "nohost", "setting listen is not host:port: nohost"},
      {"listen", "h:70000", "setting listen is not host:port: h:70000"},
      {"max_keys", "ten", "setting max_keys is not a whole number: ten"},
      {"max_depth", "0", "setting max_depth must be between 1 and 64"},
      {"zones", " , ", "setting zones names no zone"},
  };
  for (const Case& c : cases) {
    Settings settings("LUDO_GAME_TEST_UNSET_");
    settings.Set(c.key, c.value);
    GameConfig config;
    std::string error;
    EXPECT_FALSE(LoadGameConfig(settings, &config, &error)) << c.key;
    EXPECT_EQ(error, c.error);
  }
}

TEST(TokenBucket, AllowsTheBurstThenTheRate) {
  auto t0 = TokenBucket::Clock::time_point{};
  // Ten tokens a second is one per 100 ms, and the bucket starts full with 3.
  TokenBucket bucket(10, 3, t0);
  int granted = 0;
  for (int i = 0; i < 5; ++i) granted += bucket.Take(t0);
  EXPECT_EQ(granted, 3);
  // The refused call still moves the bucket's clock and keeps its 0.5 token; the next 50 ms add
  // the other half.
  EXPECT_FALSE(bucket.Take(t0 + std::chrono::milliseconds(50)));  // half a token back
  EXPECT_TRUE(bucket.Take(t0 + std::chrono::milliseconds(100)));
  // A long pause refills only up to the burst.
  auto later = t0 + std::chrono::seconds(60);
  granted = 0;
  // The pause earns about 599 tokens, cut to 3.
  for (int i = 0; i < 10; ++i) granted += bucket.Take(later);
  EXPECT_EQ(granted, 3);
}

}  // namespace
}  // namespace ludo::game
