/*
 * Builds the requests for account calls without sending them. The three shape functions share one
 * helper for the method, address, secret and session token, and then add what differs. Callers put
 * the query into the address first, since the shapes take it as finished text.
 */
#include "client/account/request_shapes.h"

#include <algorithm>
#include <cctype>

#include "client/account/session_token.h"

namespace ludo {
namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

// The four-iterator std::equal also compares lengths, so a prefix does not match. The casts matter
// because std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

HttpRequest Base(HttpMethod method, std::string url, const std::string& secret, Member member) {
  HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.headers.push_back({"SecretKey", secret});
  // Reads request.url because `url` has already been moved from.
  if (member == Member::kNamed && SessionToken::GoesTo(request.url)) {
    request.headers.push_back({"Authorization", "Bearer " + SessionToken::Get()});
  }
  return request;
}

}  // namespace

std::string QueryEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F too: 0xC3
    // splits into 12 and 3 and is written "%C3".
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~';
    if (keep) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string Query(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Even an empty first pair leaves "?=" in `out`, so emptiness reliably marks the first pair.
    out += out.empty() ? "?" : "&";
    out += QueryEncode(key);
    out += '=';
    out += QueryEncode(value);
  }
  return out;
}

HttpRequest ReadRequest(std::string url, const std::string& secret, Member member) {
  return Base(HttpMethod::kGet, std::move(url), secret, member);
}

HttpRequest QueryPost(std::string url, const std::string& secret, Member member) {
  HttpRequest request = Base(HttpMethod::kPost, std::move(url), secret, member);
  request.content_type = kFormType;
  return request;
}

HttpRequest FormPost(std::string url, const FormFields& fields, const std::string& secret, Member member) {
  HttpRequest request = Base(HttpMethod::kPost, std::move(url), secret, member);
  // Inserted at the front, so these two come before SecretKey and any Authorization header.
  request.headers.insert(request.headers.begin(), {{"Cache-Control", "no-cache"}, {"Content-Type", kFormType}});
  request.body = FormEncode(fields);
  request.content_type = kFormType;
  return request;
}

// Works on the header list alone: a type held in request->content_type is not seen, so setting
// Content-Type on a query post appends a header.
void SetHeader(HttpRequest* request, const std::string& name, const std::string& value) {
  for (auto& header : request->headers) {
    if (SameName(header.name, name)) {
      header.value = value;
      return;
    }
  }
  request->headers.push_back({name, value});
}

}  // namespace ludo
