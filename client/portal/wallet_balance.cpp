/*
 * Turns one request per activation into a line of text: the waiting text at once, then the balance
 * or the unknown text when Load completes.
 */
#include "client/portal/wallet_balance.h"

#include "client/account/answer_treatments.h"
#include "client/account/transfer.h"
#include "client/portal/get_user_detail.h"
#include "engine/ui/text.h"

namespace ludo {

void WalletBalance::OnEnable() {
  Show(kWaiting);
  StopRoutine(kRoutineName);
  StartRoutine(Load(), kRoutineName);
}

Routine WalletBalance::Load() {
  HttpResponse answer;
  co_await Transfer(GetUserDetail::Request(SecretKey), &answer);
  const bool shown = RecordAnswer<GetUserDetail::UerDetail>(answer, [this](const GetUserDetail::UerDetail& record) {
    // Returning false leaves shown false, so a missing income ends like a failed request.
    if (!record.income) return false;
    Show("Wallet: " + record.income->NetIncome);
    return true;
  });
  if (!shown) Show(kUnknown);
}

void WalletBalance::Show(const std::string& text) {
  if (label) label->text = text;
}

}  // namespace ludo
