/*
 * Two escaping rules share one %XX writer: the URL rule changes only bytes a URL cannot hold,
 * while the form rule escapes everything outside a small kept set.
 */
#include "platform/http_client.h"

namespace ludo {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string* out, unsigned char byte) {
  out->push_back('%');
  // The high four bits come first: 0xC3 gives 12 and 3, written as "%C3".
  out->push_back(kHex[byte >> 4]);
  out->push_back(kHex[byte & 0x0F]);
}

bool UrlCannotCarry(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
      return true;
    default:
      return false;
  }
}

bool FormKeeps(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

void AppendFormEncoded(std::string* out, std::string_view text) {
  for (char ch : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests and the table index.
    auto c = static_cast<unsigned char>(ch);
    if (FormKeeps(c)) {
      out->push_back(ch);
    } else if (c == ' ') {
      out->push_back('+');
    } else {
      AppendEscaped(out, c);
    }
  }
}

}  // namespace

std::string PercentEncodeQueryValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (UrlCannotCarry(c)) {
      AppendEscaped(&out, c);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string UrlAsSent(std::string_view url) { return PercentEncodeQueryValue(url); }

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every pair writes at least "=", so a non-empty output means a pair came before.
    if (!out.empty()) out.push_back('&');
    AppendFormEncoded(&out, name);
    out.push_back('=');
    AppendFormEncoded(&out, value);
  }
  return out;
}

}  // namespace ludo
