/*
 * Shows three wallet figures and sends withdrawal requests that bring back fresh ones. LoadBalance
 * runs when the screen is shown; OnWithdraw passes the field's text through AmountOf and starts
 * Withdraw only with a usable amount. Both routines store the record they read in `data` and
 * update the labels through the private Show.
 */
#include "client/portal/income_wallet_summary.h"

#include <cctype>
#include <climits>

#include "client/account/answer_treatments.h"
#include "client/account/api_secret.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace ludo {

void IncomeWalletSummary::OnEnable() {
  StopRoutine(kLoadRoutine);
  StartRoutine(LoadBalance(), kLoadRoutine);
  if (withdrawButton) withdrawToken_ = withdrawButton->onClick.Add([this] { OnWithdraw(); });
}

void IncomeWalletSummary::OnDisable() {
  if (withdrawButton && withdrawToken_) withdrawButton->onClick.Remove(withdrawToken_);
  withdrawToken_ = 0;
}

void IncomeWalletSummary::Show(const WalletData& balance) {
  totalIncome.Set(balance.totalIncome);
  netIncome.Set(balance.netIncome);
  totalWithdraw.Set(balance.totalWithdraw);
}

Routine IncomeWalletSummary::LoadBalance() {
  HttpRequest request = ReadRequest(AccountUrl("/api/BankTransferDetails/getwalletbalance") +
                                        Query({{"userid", AccountId()}}),
                                    ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // This comes before the parse so that a refused session ends here, without the no-record notice
  // and without touching `data`.
  if (EndSessionIfRefused(answer)) co_return;
  std::optional<LoadWalletData> record = ReadRecord<LoadWalletData>(answer.body);
  // A readable record replaces `data` even when it has no `balance`; an unreadable answer leaves
  // the previous one in place.
  if (record) data = *record;
  if (!record || !record->balance) {
    NoRecordFound::Show();
    co_return;
  }
  Show(*record->balance);
}

// The whole text has to match: " +25 " gives 25, while "12.5" stops at the '.' and gives nullopt,
// as do "-3" and "0".
std::optional<int> IncomeWalletSummary::AmountOf(const std::string& text) {
  std::size_t i = 0;
  auto space = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  space();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digits = i;
  long long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    // Checking after each digit keeps `value` far from overflowing a long long, however long the
    // text. The +1 admits 2147483648, the size of INT_MIN, and leaves the final decision to the
    // signed range test below.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;  // outside 32 bits
  }
  // No digit was read: the text is empty, blank or just a sign.
  if (i == digits) return std::nullopt;
  space();
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN || value <= 0) return std::nullopt;
  return static_cast<int>(value);
}

void IncomeWalletSummary::OnWithdraw() {
  std::optional<int> amount = AmountOf(TextOf(withdrawalAmountText));
  // Returning before StopRoutine means an unusable amount does not disturb a withdrawal that is
  // still waiting.
  if (!amount) return;
  StopRoutine(kWithdrawRoutine);
  StartRoutine(Withdraw(*amount), kWithdrawRoutine);
}

Routine IncomeWalletSummary::Withdraw(int amount) {
  HttpRequest request =
      FormPost(AccountUrl("/api/BankTransferDetails/Withdral_click"),
               {{"userid", AccountId()}, {"requestAmt", std::to_string(amount)}}, ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // The raw body is searched before it is parsed, so a refusal leaves `data` and the labels as
  // they were.
  if (answer.body.find(kRefusalWord) != std::string::npos) {
    MessageManager::Show(answer.body);
    co_return;
  }
  RecordAnswer<LoadWalletData>(answer, [this](const LoadWalletData& record) {
    data = record;
    // `data` is already replaced at this point, as in LoadBalance; false only keeps the labels
    // from being set.
    if (!record.balance) return false;
    Show(*record.balance);
    return true;
  });
}

}  // namespace ludo
