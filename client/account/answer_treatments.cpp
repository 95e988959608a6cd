/*
 * Classifies a finished transfer and shows answer bodies as toasts.
 */
#include "client/account/answer_treatments.h"

namespace ludo {

TransferOutcome OutcomeOf(const HttpResponse& response) {
  // A failed transfer takes precedence over whatever status the response also holds.
  if (response.transfer_failed) return TransferOutcome::kNetworkError;
  if (response.status_error || response.status >= 400) return TransferOutcome::kStatusError;
  return TransferOutcome::kAnswered;
}

void ToastAnswer(const HttpResponse& response) {
  if (EndSessionIfRefused(response)) return;
  MessageManager::Show(response.body);
}

}  // namespace ludo
