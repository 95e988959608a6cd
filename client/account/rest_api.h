// RestAPI: general request utilities whose load routines run on the scene's routine host
// (CommonMono) instead of a screen, and the saved-value store.
//
// None of them sets a "SecretKey" header, a session token or any header beyond the content type of a
// form body. Each returns the handle of its routine (empty when no host could be had); a scene change
// ends the routine and drops its answer.
//
//  - Get / Post: when the transfer ends, exactly one callback applies: `success` with the answer
//    text when the transfer had no error (no network error, status below 400), otherwise `failure`
//    with the error text. An unset callback is skipped.
//  - Post<T>: as Post, but the answer text is read onto a new T (json_record.h) and `success` gets
//    that record; an answer that cannot be read ends the routine with no callback.
//  - SaveStringValue: fetch once per run. When the store already holds `keyToAccess` nothing
//    happens; otherwise the key is stored at once with the empty text (so a second call while the
//    first is in flight does nothing) and `form` is posted to `url`. When the answer arrives, the
//    member `keyInResponse` of the answer, written out as JSON text with every '"' removed, replaces
//    the stored value (a text gives its text, a number its digits). A missing member or an answer
//    that is not JSON leaves the empty text.
//  - GetSavedStringValue: the stored text, or empty when the key was never stored.
// The store lives for the run and is never cleared or written to the device. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/account/json_record.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/util/common_mono.h"
#include "engine/routine.h"

namespace ludo {

class RestAPI {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  static inline std::map<std::string, std::string, std::less<>> savedStrings;

  static RoutineHandle Get(std::string url, TextCallback success, TextCallback failure);
  static RoutineHandle Post(std::string url, FormFields form, TextCallback success, TextCallback failure);

  template <JsonRecord T>
  static RoutineHandle Post(std::string url, FormFields form, std::function<void(const T&)> success,
                            TextCallback failure) {
    return Host(PostRecord<T>(PostRequest(std::move(url), form), std::move(success), std::move(failure)), "Post");
  }

  static RoutineHandle SaveStringValue(std::string url, FormFields form, std::string keyToAccess,
                                       std::string keyInResponse);
  static std::string GetSavedStringValue(const std::string& keyToAccess);

  // The member `key` of a JSON answer as JSON text without '"'; empty when missing or not JSON.
  static std::string MemberText(const std::string& answer, const std::string& key);

 private:
  static HttpRequest PostRequest(std::string url, const FormFields& form);
  static RoutineHandle Host(Routine routine, const char* name);
  static Routine Load(HttpRequest request, TextCallback success, TextCallback failure);
  static Routine Save(HttpRequest request, std::string keyToAccess, std::string keyInResponse);

  template <JsonRecord T>
  static Routine PostRecord(HttpRequest request, std::function<void(const T&)> success, TextCallback failure) {
    HttpResponse answer;
    co_await Transfer(std::move(request), &answer);
    if (answer.transfer_failed || answer.status_error) {
      if (failure) failure(answer.error);
      co_return;
    }
    std::optional<T> record = ReadRecord<T>(answer.body);
    if (record && success) success(*record);
  }
};

}  // namespace ludo
