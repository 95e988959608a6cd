// GameURL: the fixed addresses of the login, registration and match-begin requests, and the shared
// API secret those requests send.
//
//   loginUrl  = account base URL + "/api/AccountAPI"
//   signUpURL = account base URL + "/api/AccountAPI/User_Register"
//   gameBegin = account base URL + "/api/AccountAPI/Game_Begin"
//   secretKey = the API secret
//
// Set() fills them from the client's settings; SetFromServices() from the installed ones (it does
// nothing when none are installed). The settings are fixed for the run, so setting again is harmless.
// A trailing '/' of the base URL is dropped so no path carries "//".
#pragma once

#include <string>

namespace ludo {

struct ClientSettings;

class GameURL {
 public:
  static inline std::string loginUrl;
  static inline std::string signUpURL;
  static inline std::string gameBegin;
  static inline std::string secretKey;

  static void Set(const ClientSettings& settings);
  static void SetFromServices();
};

// `base` without trailing slashes, followed by `path`.
std::string JoinUrl(const std::string& base, const std::string& path);

}  // namespace ludo
