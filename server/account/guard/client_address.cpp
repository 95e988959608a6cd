/*
 * Finds the address a request counts under by walking the forwarded list from its right end, past
 * the trusted proxies.
 */
#include "server/account/guard/client_address.h"

#include <arpa/inet.h>

#include <algorithm>

namespace ludo::account {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Trusted(std::string_view address, const std::vector<std::string>& trusted) {
  return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
}

}  // namespace

bool IsIpAddress(std::string_view text) {
  if (text.empty() || text.size() > 45) return false;
  // inet_pton needs a terminated string, which a view does not promise. The 16-byte buffer fits
  // IPv6, the larger of the two forms.
  std::string s(text);
  unsigned char buf[16];
  return inet_pton(AF_INET, s.c_str(), buf) == 1 || inet_pton(AF_INET6, s.c_str(), buf) == 1;
}

std::string ClientAddress(const std::string& peer, std::string_view forwarded_for,
                          const std::vector<std::string>& trusted_proxies) {
  if (!Trusted(peer, trusted_proxies)) return peer;
  std::string_view rest = forwarded_for;
  // With P trusted, "A, B, P" skips P and returns B, and A is never looked at. An item that is not
  // an address, even an empty one after a trailing comma, ends the walk with the peer, as does a
  // list of trusted proxies only.
  while (!rest.empty()) {
    auto comma = rest.rfind(',');
    std::string_view item = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    if (!IsIpAddress(item)) return peer;
    if (!Trusted(item, trusted_proxies)) return std::string(item);
  }
  return peer;
}

}  // namespace ludo::account
