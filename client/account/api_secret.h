// ApiSecret: the shared API secret every account request carries in its "SecretKey" header.
//
// The one source is the client's settings (ClientSettings::apiSecret, installed through Services);
// GameURL.secretKey and the screens' own copies are all filled from here. There is no built-in value:
// without installed settings the secret is empty and the server refuses the requests.
#pragma once

#include <string>

namespace ludo {

// The secret of the installed settings; empty when none are installed.
std::string ApiSecret();

}  // namespace ludo
