// SessionToken: the member's session token, handed out by the account server at login.
//
// It lives in memory for the run only: it is never written to the device and never passed to the
// debug log. Every account request that names a member carries it as "Authorization: Bearer <token>"
// (see request_shapes.h), but only to the origin that issued it (scheme, host and port of the login
// address): a request to any other address, the demo base address included when it is another
// server, goes without it. A new login replaces it. Main thread only.
#pragma once

#include <string>

namespace ludo {

class SessionToken {
 public:
  // The token of the member logged in last; empty before the first successful login.
  static const std::string& Get();
  // `issuer`: the address that answered the login. Without one, the token belongs to the account
  // server of the settings (ClientSettings::accountBaseUrl).
  static void Set(std::string token, std::string issuer = {});
  // Whether a request to `url` may carry the token: there is one and `url` has its issuer's origin.
  static bool GoesTo(const std::string& url);
  static void Clear();
  static bool Has() { return !Get().empty(); }
};

}  // namespace ludo
