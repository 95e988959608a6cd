// The origin of an http or https address: scheme, host and port, as browsers compare them. Requests
// that carry a secret or a session token go only to the origin they belong to, and a redirect to
// another origin is not followed (see http_client.h).
#pragma once

#include <string>
#include <string_view>

namespace ludo {

// "scheme://host:port" with scheme and host in lower case and the port always written (80 for http,
// 443 for https when the address names none). Empty when `url` is not an http or https address with
// a host.
std::string UrlOrigin(std::string_view url);

// Whether both addresses have the same, non-empty origin.
bool SameOrigin(std::string_view a, std::string_view b);

}  // namespace ludo
