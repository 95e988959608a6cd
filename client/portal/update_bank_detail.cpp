/*
 * Runs the screen as three independent routines: one load, one bank update and one password
 * change. Each has its own name, so restarting one leaves the others running. The load fills both
 * data and the input fields, while the sends read the fields alone, so edits never pass through
 * data and a successful update does not refresh it.
 */
#include "client/portal/update_bank_detail.h"

#include "client/account/answer_treatments.h"
#include "client/account/api_secret.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/portal_requests.h"
#include "engine/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace ludo {

void UpdateBankDetail::OnEnable() {
  if (bankDetailUpdate) bankToken_ = bankDetailUpdate->onClick.Add([this] { OnBankSend(); });
  if (passwordUpdate) passwordToken_ = passwordUpdate->onClick.Add([this] { OnPasswordSend(); });
  GetBankDetails();
}

void UpdateBankDetail::OnDisable() {
  // Token 0 stands for no subscription, which is why both are reset below.
  if (bankDetailUpdate && bankToken_) bankDetailUpdate->onClick.Remove(bankToken_);
  if (passwordUpdate && passwordToken_) passwordUpdate->onClick.Remove(passwordToken_);
  bankToken_ = passwordToken_ = 0;
}

void UpdateBankDetail::GetBankDetails() {
  StopRoutine(kLoadRoutine);
  StartRoutine(LoadBank(), kLoadRoutine);
}

Routine UpdateBankDetail::LoadBank() {
  HttpRequest request =
      ReadRequest(AccountUrl("/api/User/bank_details") + Query({{"userid", AccountId()}}), ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // Fields and data change only inside this callback, so an answer that does not reach it leaves
  // the screen as it was.
  RecordAnswer<LoadData>(answer, [this](const LoadData& record) {
    data = record;
    // The pairs point into data, so the record has to be copied there first. A field that is not
    // wired up is skipped.
    for (auto [field, text] : {std::pair{AccountNumber, &data.AccountNumber}, std::pair{HolderName, &data.HolderName},
                               std::pair{IFSC, &data.IFSC}, std::pair{BankName, &data.BankName},
                               std::pair{BranchName, &data.BranchName}}) {
      if (field) field->SetText(*text);
    }
    return true;
  });
}

void UpdateBankDetail::OnBankSend() {
  std::vector<std::pair<std::string, std::string>> fields = {
      {"AccountNumber", TextOf(AccountNumber)}, {"HolderName", TextOf(HolderName)}, {"IFSC", TextOf(IFSC)},
      {"BankName", TextOf(BankName)},           {"BranchName", TextOf(BranchName)}};
  for (const auto& [key, value] : fields) {
    if (value.empty()) return;
  }
  StopRoutine(kBankRoutine);
  StartRoutine(SendBank(AccountUrl("/api/User/UpdateBankDetails") + Query({{"userid", AccountId()}}), std::move(fields)),
               kBankRoutine);
}

// Both parameters are taken by value: the routine outlives OnBankSend, and references to its
// locals would dangle once the transfer is awaited.
Routine UpdateBankDetail::SendBank(std::string url, std::vector<std::pair<std::string, std::string>> fields) {
  HttpResponse answer;
  co_await Transfer(FormPost(std::move(url), fields, ApiSecret(), Member::kNamed), &answer);
  Debug::Log("bank update answer: " + answer.body);
  UpdateAnswer reply;
  std::string error;
  // Only the success message is shown here; a refusal's message is left to SuccessAnswer.
  if (SuccessAnswer(answer, &reply, &error) == SuccessOutcome::kSucceeded) MessageManager::Show(reply.message);
}

void UpdateBankDetail::OnPasswordSend() {
  const std::string old_password = TextOf(oldPassword), new_password = TextOf(newPassword);
  const std::string confirmation = TextOf(confirmPassword);
  if (old_password.empty() || new_password.empty() || confirmation.empty()) return;
  if (confirmation != new_password) return MessageManager::Show(kPasswordsDiffer);
  StopRoutine(kPasswordRoutine);
  // The request is built before the routine starts, so it carries the id and passwords as they
  // were at the press, whatever is typed while it is under way.
  StartRoutine(SendPassword(PasswordChangeRequest(UserData::userId.value_or(""), old_password, new_password)),
               kPasswordRoutine);
}

Routine UpdateBankDetail::SendPassword(HttpRequest request) {
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  ToastAnswer(answer);
}

}  // namespace ludo
