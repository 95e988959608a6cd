// The client's address of a request.
//
// Without trusted proxies the connection's peer is the client. When the peer is one of the
// configured trusted proxies (a TLS terminator in front of the server), the client is the rightmost
// address of "X-Forwarded-For" that is not itself a trusted proxy: everything left of it was written
// by the client and proves nothing. A header that is missing or holds no valid address gives the peer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludo::account {

std::string ClientAddress(const std::string& peer, std::string_view forwarded_for,
                          const std::vector<std::string>& trusted_proxies);

// Whether `text` is an IPv4 or IPv6 address in textual form.
bool IsIpAddress(std::string_view text);

}  // namespace ludo::account
