// The addresses of the portal's requests: a path (with its query) appended to one of the two
// account-server base settings of the installed client settings. Without installed settings the
// base is empty, and the transfer then fails as an address without a scheme does.
#pragma once

#include <string>
#include <string_view>

namespace ludo {

enum class AccountBase { kAccount, kDemo };

// The base setting `base` (AccountBaseUrl or DemoAccountBaseUrl) followed by `path`.
std::string AccountUrl(AccountBase base, std::string_view path);

}  // namespace ludo
