// SFSConfig: where the realtime session connects, and the account server's host that the account
// requests build their addresses on.
//
// Default() reads the installed client settings (game server host and port, the account base URL);
// without installed settings it gives "127.0.0.1", port 9933 and an empty database address.
#pragma once

#include <string>

namespace ludo {

struct ClientSettings;

struct SFSConfig {
  std::string name;             // label of the configuration
  std::string serverAddress;    // host the realtime client connects to
  int serverPort = 0;           // port of the game server
  std::string databaseAddress;  // host (and port) of the account base URL

  SFSConfig() = default;
  SFSConfig(std::string name, std::string serverAddress, int serverPort, std::string databaseAddress);

  // "Config 7" from `settings`, or from the built-in defaults when `settings` is null.
  static SFSConfig FromSettings(const ClientSettings* settings);
  // FromSettings(the installed settings).
  static SFSConfig Default();
};

// The authority part of an address: "http://127.0.0.1:8080/api" gives "127.0.0.1:8080"; "" for "".
std::string HostOfUrl(const std::string& url);

}  // namespace ludo
