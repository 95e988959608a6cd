/*
 * Cuts an address into scheme, host and port and writes them back in one normal form, so two
 * origins can be compared as plain strings. An address it cannot take apart gives an empty string,
 * which SameOrigin treats as matching nothing.
 */
#include "platform/url_origin.h"

#include <cctype>

namespace ludo {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string UrlOrigin(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return {};
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A user name and password before '@' are not part of the origin.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  // An IPv6 address contains colons itself, so the port is only looked for after the bracket:
  // "[::1]:8080" gives "[::1]" and "8080".
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return {};
      port = authority.substr(close + 2);
    }
  } else if (auto c = authority.rfind(':'); c != std::string_view::npos) {
    host = authority.substr(0, c);
    port = authority.substr(c + 1);
  }
  if (host.empty()) return {};
  for (char c : port) {
    if (c < '0' || c > '9') return {};
  }
  // Leading zeros are then dropped so that "00080" equals "80", but the last digit stays, so "0"
  // remains "0".
  std::string p(port);
  if (p.empty()) p = scheme == "https" ? "443" : "80";
  while (p.size() > 1 && p.front() == '0') p.erase(p.begin());
  return scheme + "://" + Lower(host) + ":" + p;
}

bool SameOrigin(std::string_view a, std::string_view b) {
  std::string oa = UrlOrigin(a);
  return !oa.empty() && oa == UrlOrigin(b);
}

}  // namespace ludo
