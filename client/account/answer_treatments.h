// The three treatments of an account-server answer, and the transfer outcome they read.
//
//   record answer   failed transfer or status error: the no-record notice. Otherwise the answer is
//                   read onto the screen's record and handed to `fill`; an unreadable answer (an
//                   empty text included) or a fill that reports a missing part shows the notice.
//   success answer  the answer is read onto a record with `success` and `message`; it succeeded
//                   when `success` is exactly "true" (case-sensitive). A refusal shows `message` as
//                   a toast. An unreadable answer counts as failed and shows nothing here: what it
//                   shows is the screen's business (the reader's description comes back).
//   toast answer    the answer text, as received, as a toast, whatever the transfer outcome.
//
// A refused session token (session_refusal.h) comes first in every treatment: the member is on the
// way back to "Login" with its toast, and the treatment shows nothing of its own (a record answer
// returns false, a success answer kRefused).
//
// Toasts go to MessageManager, the notice to NoRecordFound; both do nothing when the scene has none.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/account/json_record.h"
#include "client/account/session_refusal.h"
#include "client/shell/message_manager.h"
#include "client/shell/no_record_found.h"
#include "platform/http_client.h"

namespace ludo {

enum class TransferOutcome {
  kAnswered,      // an answer with a status below 400; its text is the body as received
  kNetworkError,  // the transfer did not complete
  kStatusError,   // the server answered with status 400 or more
};

TransferOutcome OutcomeOf(const HttpResponse& response);

// The account server's success test: exactly "true".
inline bool IsSuccess(const std::string& success) { return success == "true"; }

// Record answer. `fill` returns false when the record lacks a part it needs. Returns whether the
// screen was filled.
template <JsonRecord T>
bool RecordAnswer(const HttpResponse& response, const std::function<bool(const T&)>& fill) {
  if (EndSessionIfRefused(response)) return false;
  if (OutcomeOf(response) != TransferOutcome::kAnswered) {
    NoRecordFound::Show();
    return false;
  }
  std::optional<T> record = ReadRecord<T>(response.body);
  if (!record || !fill || !fill(*record)) {
    NoRecordFound::Show();
    return false;
  }
  return true;
}

enum class SuccessOutcome { kSucceeded, kRefused, kUnreadable };

// Success answer onto a record T with text fields `success` and `message` (and any others the
// screen reads). `*record` receives what was read; `*error` the reader's description when it could
// not be read.
template <JsonRecord T>
SuccessOutcome SuccessAnswer(const HttpResponse& response, T* record, std::string* error) {
  if (EndSessionIfRefused(response)) return SuccessOutcome::kRefused;
  std::optional<T> read = ReadRecord<T>(response.body, error);
  if (!read) return SuccessOutcome::kUnreadable;
  *record = std::move(*read);
  if (IsSuccess(record->success)) return SuccessOutcome::kSucceeded;
  MessageManager::Show(record->message);
  return SuccessOutcome::kRefused;
}

// Toast answer.
void ToastAnswer(const HttpResponse& response);

}  // namespace ludo
