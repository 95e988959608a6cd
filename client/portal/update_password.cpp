#include "client/portal/update_password.h"

#include "client/account/answer_treatments.h"
#include "client/account/api_secret.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/portal_requests.h"

namespace ludo {

void UpdatePassword::OnUpdatePassword() {
  const std::string id = TextOf(usernameText), old_password = TextOf(oldPasswordText);
  const std::string new_password = TextOf(newPasswordText), confirmation = TextOf(confirmPasswordText);
  const char* refusal = nullptr;
  if (id.empty()) {
    refusal = "Enter Username";
  } else if (old_password.empty()) {
    refusal = "Enter oldPassword";
  } else if (new_password.empty()) {
    refusal = "Enter newPassword";
  } else if (confirmation.empty()) {
    refusal = "Enter confirmPassword";
  } else if (confirmation != new_password) {
    refusal = "Password Should be same";
  }
  if (refusal) return MessageManager::Show(refusal);
  StopRoutine(kRoutineName);
  // A refused session can only be told apart when the form names the member who is logged in: for
  // another id the server refuses the id itself, and its reason is shown like any answer.
  const bool own = id == AccountId() || (UserData::userId && id == *UserData::userId);
  StartRoutine(Send(own, PasswordChangeRequest(id, old_password, new_password)), kRoutineName);
}

Routine UpdatePassword::Send(bool own, HttpRequest request) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  if (own) {
    ToastAnswer(answer);
  } else {
    MessageManager::Show(answer.body);
  }
}

}  // namespace ludo
