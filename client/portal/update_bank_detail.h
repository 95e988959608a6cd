// UpdateBankDetail: the bank-details screen, with the member's password change below it.
//
// Shown: binds the two buttons and loads the stored bank details (GetBankDetails): a read request to
// "/api/User/bank_details?userid=<account id>" as a record answer; its five texts go into the five
// fields, AccountNumber first. Hidden: both buttons unbound, pending answers dropped.
//
// Bank send: nothing when any of the five fields is empty. Otherwise ("updateBankData", restarted by
// each press) a form post to "/api/User/UpdateBankDetails?userid=<account id>" of AccountNumber,
// HolderName, IFSC, BankName, BranchName (the fields' texts, in that order). The answer is logged and
// read as a success answer: a refusal shows the server's message, an accepted update its message.
//
// Password send: nothing when the old, new or confirmation field is empty; "Password Should be same"
// when the confirmation differs from the new password. Otherwise ("updatePassword") the password
// change of UserData.userId (empty when none: the server takes the member from the session token;
// see PasswordChangeRequest), whose answer text is shown as a toast (toast answer).
#pragma once

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/http_client.h"

namespace ludo {

class Button;
class InputField;

class UpdateBankDetail : public Component {
 public:
  struct LoadData {
    std::string AccountNumber, HolderName, IFSC, BankName, BranchName;
    template <typename V>
    void Map(V& v) {
      v("AccountNumber", AccountNumber);
      v("HolderName", HolderName);
      v("IFSC", IFSC);
      v("BankName", BankName);
      v("BranchName", BranchName);
    }
  };
  struct UpdateAnswer {
    std::string success, message;
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
    }
  };

  static constexpr const char* kBankRoutine = "updateBankData";
  static constexpr const char* kPasswordRoutine = "updatePassword";
  static constexpr const char* kLoadRoutine = "GetBankDetails";
  static constexpr const char* kPasswordsDiffer = "Password Should be same";

  InputField* AccountNumber = nullptr;
  InputField* HolderName = nullptr;
  InputField* IFSC = nullptr;
  InputField* BankName = nullptr;
  InputField* BranchName = nullptr;
  Button* bankDetailUpdate = nullptr;
  InputField* oldPassword = nullptr;
  InputField* newPassword = nullptr;
  InputField* confirmPassword = nullptr;
  Button* passwordUpdate = nullptr;
  LoadData data;

  void OnBankSend();
  void OnPasswordSend();
  void GetBankDetails();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine LoadBank();
  Routine SendBank(std::string url, std::vector<std::pair<std::string, std::string>> fields);
  Routine SendPassword(HttpRequest request);
  EventToken bankToken_ = 0;
  EventToken passwordToken_ = 0;
};

}  // namespace ludo
