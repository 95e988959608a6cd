// SessionToken: the member's session token, handed out by the account server at login.
//
// It lives in memory for the run only: it is never written to the device and never passed to the
// debug log. Every account request that names a member carries it as "Authorization: Bearer <token>"
// (see request_shapes.h). A new login replaces it. Main thread only.
#pragma once

#include <string>

namespace ludo {

class SessionToken {
 public:
  // The token of the member logged in last; empty before the first successful login.
  static const std::string& Get();
  static void Set(std::string token);
  static void Clear();
  static bool Has() { return !Get().empty(); }
};

}  // namespace ludo
