/*
 * Checks how SFSConfig is filled, from given settings, from the installed services or from
 * defaults, and how HostOfUrl cuts an address down to its host and port.
 */
#include "client/realtime/sfs_config.h"

#include <gtest/gtest.h>

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {
namespace {

TEST(SFSConfigTest, ReadsTheInstalledSettingsElseTheDefaults) {
  const SFSConfig plain = SFSConfig::FromSettings(nullptr);
  EXPECT_EQ(plain.name, "Config 7");
  EXPECT_EQ(plain.serverAddress, "127.0.0.1");
  EXPECT_EQ(plain.serverPort, 9933);
  EXPECT_EQ(plain.databaseAddress, "");

  ClientSettings settings;
  settings.gameServerHost = "game.example";
  settings.gameServerPort = 9400;
  // The database address comes from this URL without scheme and path but with its port, giving
  // "league.example:8443".
  settings.accountBaseUrl = "https://league.example:8443/base";
  Services services;
  services.settings = &settings;
  const Services before = Services::Install(services);
  const SFSConfig read = SFSConfig::Default();
  // The earlier services go back before the checks, so the local settings object is not left
  // installed once the test ends.
  Services::Install(before);
  EXPECT_EQ(read.serverAddress, "game.example");
  EXPECT_EQ(read.serverPort, 9400);
  EXPECT_EQ(read.databaseAddress, "league.example:8443");
}

TEST(SFSConfigTest, HostOfUrlTakesTheAuthority) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080"},
      {"http://host/api?x=1", "host"},
      {"host.only", "host.only"},
      {"", ""},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(HostOfUrl(url), host) << url;
}

}  // namespace
}  // namespace ludo
