// UpdatePassword: the password form, which changes the password of a typed account id.
//
// OnUpdatePassword checks, in order, each failure a toast that stops it: "Enter Username",
// "Enter oldPassword", "Enter newPassword", "Enter confirmPassword", and "Password Should be same"
// when the confirmation differs (exactly, letter case included). Then ("updatePassword", restarted by
// each press) the password change of the typed id (PasswordChangeRequest), whose answer text is
// shown as a toast whatever the outcome (toast answer). The server changes only the logged-in member's own password: for another id it
// refuses with status 401, and that text is shown as it came, without ending the member's session
// (only an answer to the member's own id can tell that the session itself was refused).
#pragma once

#include <string>

#include "engine/component.h"
#include "platform/http_client.h"

namespace ludo {

class InputField;

class UpdatePassword : public Component {
 public:
  static constexpr const char* kRoutineName = "updatePassword";

  InputField* usernameText = nullptr;
  InputField* oldPasswordText = nullptr;
  InputField* newPasswordText = nullptr;
  InputField* confirmPasswordText = nullptr;

  void OnUpdatePassword();

 private:
  Routine Send(bool own, HttpRequest request);
};

}  // namespace ludo
