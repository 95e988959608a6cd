/*
 * Builds the session's connection settings from the installed client settings, or from local
 * defaults when there are none, and cuts the account URL down to its host part.
 */
#include "client/realtime/sfs_config.h"

#include <utility>

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {
namespace {
constexpr char kConfigName[] = "Config 7";
constexpr char kDefaultHost[] = "127.0.0.1";
constexpr int kDefaultPort = 9933;
}  // namespace

SFSConfig::SFSConfig(std::string name, std::string serverAddress, int serverPort,
                     std::string databaseAddress)
    : name(std::move(name)),
      serverAddress(std::move(serverAddress)),
      serverPort(serverPort),
      databaseAddress(std::move(databaseAddress)) {}

SFSConfig SFSConfig::FromSettings(const ClientSettings* settings) {
  if (!settings) return SFSConfig(kConfigName, kDefaultHost, kDefaultPort, "");
  return SFSConfig(kConfigName, settings->gameServerHost, settings->gameServerPort,
                   HostOfUrl(settings->accountBaseUrl));
}

SFSConfig SFSConfig::Default() { return FromSettings(Services::Get().settings); }

std::string HostOfUrl(const std::string& url) {
  std::string rest = url;
  // Without "://" the whole text is kept, so "localhost:8080/api" gives "localhost:8080".
  if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  // When no path, query or fragment follows, the search gives npos and substr keeps the whole
  // rest.
  return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace ludo
