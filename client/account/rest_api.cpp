/*
 * Runs general GET and POST requests as routines on a shared host and passes the text to callbacks
 * or to a store of saved values. The public calls build a request, wrap it in a load or save
 * routine and start it through one helper. The store is static, and the presence of a key in it,
 * even with empty text, is what stops a second fetch.
 */
#include "client/account/rest_api.h"

#include <algorithm>

namespace ludo {

HttpRequest RestAPI::PostRequest(std::string url, const FormFields& form) {
  HttpRequest request;
  request.method = HttpMethod::kPost;
  request.url = std::move(url);
  request.body = FormEncode(form);
  request.content_type = "application/x-www-form-urlencoded";
  return request;
}

RoutineHandle RestAPI::Host(Routine routine, const char* name) {
  CommonMono* host = CommonMono::instance();
  if (!host) return {};
  return host->StartRoutine(std::move(routine), name);
}

Routine RestAPI::Load(HttpRequest request, TextCallback success, TextCallback failure) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // An error without a failure callback ends quietly; it does not fall through to `success`.
  if (answer.transfer_failed || answer.status_error) {
    if (failure) failure(answer.error);
  } else if (success) {
    success(answer.body);
  }
}

RoutineHandle RestAPI::Get(std::string url, TextCallback success, TextCallback failure) {
  // The method is left at the default of HttpRequest, which is GET.
  HttpRequest request;
  request.url = std::move(url);
  return Host(Load(std::move(request), std::move(success), std::move(failure)), "Get");
}

RoutineHandle RestAPI::Post(std::string url, FormFields form, TextCallback success, TextCallback failure) {
  return Host(Load(PostRequest(std::move(url), form), std::move(success), std::move(failure)), "Post");
}

std::string RestAPI::MemberText(const std::string& answer, const std::string& key) {
  std::optional<nlohmann::json> object = ParseJsonObject(answer, nullptr);
  if (!object) return {};
  auto it = object->find(key);
  if (it == object->end()) return {};
  // dump() writes any JSON type as text, so 42 gives "42" and {"a":"b"} gives "{a:b}" once the
  // quotes are gone. Backslashes that escaped inner quotes remain.
  std::string text = it->dump();
  std::erase(text, '"');
  return text;
}

Routine RestAPI::Save(HttpRequest request, std::string keyToAccess, std::string keyInResponse) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // The body alone decides what is stored; the transfer's error flags are not consulted.
  savedStrings[keyToAccess] = MemberText(answer.body, keyInResponse);
}

RoutineHandle RestAPI::SaveStringValue(std::string url, FormFields form, std::string keyToAccess,
                                       std::string keyInResponse) {
  if (savedStrings.contains(keyToAccess)) return {};
  // Must come before the next statement, which moves the key away, and before the answer, so that
  // the key is already taken while the request is in flight.
  savedStrings[keyToAccess] = "";
  return Host(Save(PostRequest(std::move(url), form), std::move(keyToAccess), std::move(keyInResponse)),
              "SaveStringValue");
}

std::string RestAPI::GetSavedStringValue(const std::string& keyToAccess) {
  // Uses find, not operator[]: a lookup that created an entry would make SaveStringValue treat the
  // key as already fetched.
  auto it = savedStrings.find(keyToAccess);
  return it == savedStrings.end() ? std::string() : it->second;
}

}  // namespace ludo
