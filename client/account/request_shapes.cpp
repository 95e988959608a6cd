#include "client/account/request_shapes.h"

#include <algorithm>
#include <cctype>

#include "client/account/session_token.h"

namespace ludo {
namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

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
  if (member == Member::kNamed && SessionToken::Has()) {
    request.headers.push_back({"Authorization", "Bearer " + SessionToken::Get()});
  }
  return request;
}

}  // namespace

std::string Query(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    out += out.empty() ? "?" : "&";
    out += key;
    out += '=';
    out += value;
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
  request.headers.insert(request.headers.begin(), {{"Cache-Control", "no-cache"}, {"Content-Type", kFormType}});
  request.body = FormEncode(fields);
  request.content_type = kFormType;
  return request;
}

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
