// IncomeWalletSummary: the income wallet: three figures and a withdrawal request.
//
// Shown: binds the withdraw button, stops a waiting balance load ("GetWalletData") and starts a new
// one: a read request to "/api/BankTransferDetails/getwalletbalance?userid=<account id>". The answer
// is read onto LoadWalletData whatever the transfer outcome and kept in `data`; with `balance` the
// three figures are set from it (totalIncome, netIncome, totalWithdraw), exactly as sent; without it,
// or when it cannot be read, the no-record notice is shown.
//
// Withdraw button: the amount field read as a whole number (optional white space, an optional sign,
// digits, optional white space, within 32 bits); empty, unreadable, zero or negative amounts do
// nothing. Otherwise ("OnAmountWithdraw", restarted by each press) a form post to
// "/api/BankTransferDetails/Withdral_click" of "userid" and "requestAmt". An answer containing
// "Sorry" (case-sensitive) is a refusal, shown whole as a toast; this test comes first. Otherwise a
// failed transfer, an error status, an unreadable answer or one without `balance` shows the notice;
// an accepted withdrawal's answer carries the new figures, which the labels then show.
// A refused session token (session_refusal.h) goes back to "Login" from either request.
#pragma once

#include <optional>
#include <string>

#include "client/portal/portal_requests.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class InputField;

class IncomeWalletSummary : public Component {
 public:
  struct WalletData {
    std::string userID, requestAmt, TDS, adminCharge, withdrawAmt, type, date, status, paidDate, paidAmt, totalIncome,
        totalWithdraw, netIncome, otp, hdnotp, fname, shoppingcharge, othercharge, remark, requestdate, UserID, Name,
        AcHolderName, BankName, AccNo, Status, ActiveDate, InactiveDate, branch, ifsc;
    template <typename V>
    void Map(V& v) {
      v("userID", userID);
      v("requestAmt", requestAmt);
      v("TDS", TDS);
      v("adminCharge", adminCharge);
      v("withdrawAmt", withdrawAmt);
      v("type", type);
      v("date", date);
      v("status", status);
      v("paidDate", paidDate);
      v("paidAmt", paidAmt);
      v("totalIncome", totalIncome);
      v("totalWithdraw", totalWithdraw);
      v("netIncome", netIncome);
      v("otp", otp);
      v("hdnotp", hdnotp);
      v("fname", fname);
      v("shoppingcharge", shoppingcharge);
      v("othercharge", othercharge);
      v("remark", remark);
      v("requestdate", requestdate);
      v("UserID", UserID);
      v("Name", Name);
      v("AcHolderName", AcHolderName);
      v("BankName", BankName);
      v("AccNo", AccNo);
      v("Status", Status);
      v("ActiveDate", ActiveDate);
      v("InactiveDate", InactiveDate);
      v("branch", branch);
      v("ifsc", ifsc);
    }
  };
  struct LoadWalletData {
    std::optional<WalletData> balance;
    template <typename V>
    void Map(V& v) {
      v("balance", balance);
    }
  };

  static constexpr const char* kLoadRoutine = "GetWalletData";
  static constexpr const char* kWithdrawRoutine = "OnAmountWithdraw";
  static constexpr const char* kRefusalWord = "Sorry";

  LabelledText totalIncome, netIncome, totalWithdraw;
  InputField* withdrawalAmountText = nullptr;
  Button* withdrawButton = nullptr;
  LoadWalletData data;

  // The amount a text asks for, when it is a usable one (1 .. 2147483647).
  static std::optional<int> AmountOf(const std::string& text);
  void OnWithdraw();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine LoadBalance();
  Routine Withdraw(int amount);
  void Show(const WalletData& balance);
  EventToken withdrawToken_ = 0;
};

}  // namespace ludo
