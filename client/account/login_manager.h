// LoginManager: the controller of the "Login" screen, with its login form and its registration form.
//
// Login (guestButton): the account id and the password must not be empty ("Enter username", "Enter
// Password"); UserData.username becomes the id typed, whatever the answer; a form post of "userid"
// and "password" to GameURL.loginUrl follows (the credentials never travel in the address). A failed transfer or a status error
// shows "API error please check"; an answer whose `success` is exactly "true" keeps the session token
// of the answer in memory (SessionToken, bound to the login address's origin) and loads "Lobby"; any other answer shows its `message`; an
// unreadable answer shows the JSON reader's description. Each press sends a new request.
//
// Registration (signUpButton): the checks below, in order, the first failing one shown as a toast:
//   user name empty "enter username"; 4 characters or fewer "Username should be of more character!";
//   password empty "enter password"; password and confirmation differ "Password should be same";
//   first name empty "enter firstname"; terms not accepted "Check T&C".
// Then a form post to GameURL.signUpURL with username, sponser_id, firstname, lastname, password,
// email and mobile, the texts as typed. On `success` "true" the session record takes the assigned
// `Data.userid`, `Data.uid` and `Data.amount`, and the login above runs with that id and the password
// typed. A refusal shows `message`; an unreadable answer shows nothing and changes nothing.
//
// The screen keeps nothing on the device, and no password or token reaches the debug log. The two
// load routines belong to this component: hiding it or leaving the scene drops pending answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;
class InputField;
class ProfileAvatarItemList;

class LoginManager : public Component {
 public:
  // The login answer. `token` is the session token (never logged, never stored).
  struct LoadloginData {
    std::string success;
    std::string message;
    std::string token;
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
      v("token", token);
    }
  };
  struct LoadData {
    std::string uid;
    std::string userid;
    std::string firstname;
    double amount = 0;
    std::string email;
    bool IsActive = false;
    bool IsSponser = false;
    template <typename V>
    void Map(V& v) {
      v("uid", uid);
      v("userid", userid);
      v("firstname", firstname);
      v("amount", amount);
      v("email", email);
      v("IsActive", IsActive);
      v("IsSponser", IsSponser);
    }
  };
  struct LoadSignUpData {
    std::string success;
    std::string message;
    LoadData Data;
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
      v("Data", Data);
    }
  };

  static constexpr const char* kApiError = "API error please check";
  static constexpr const char* kSponsorYes = "Yes";

  InputField* playernameText = nullptr;
  InputField* passwordText = nullptr;
  Button* facebookButton = nullptr;
  Button* guestButton = nullptr;
  Button* signUpButton = nullptr;
  InputField* newUserName = nullptr;
  InputField* newPassword = nullptr;
  InputField* newConfirmPassword = nullptr;
  InputField* newSponserId = nullptr;
  InputField* newMobile = nullptr;
  InputField* newEmailId = nullptr;
  InputField* newFirstname = nullptr;
  InputField* newlastname = nullptr;
  GameObject* TCTick = nullptr;
  int playerProfileSelection = -1;
  GameObject* dropDown = nullptr;
  GameObject* dropDownParent = nullptr;
  bool isTCApply = false;

  static LoginManager* instance_;
  // Raised with the avatar id when an avatar is chosen.
  static inline Event<int> OnAvatarSet;

  void OnLogin();
  void OnSignUp();
  // Flips the terms tick; isTCApply follows it.
  void OnSignUpTC();
  // Opens the sponsor question.
  void OnRegisterButtonClick();
  // The sponsor question's answer: "Yes" makes the sponsor id editable, anything else read-only (its
  // text is kept and sent either way); the question closes.
  void OnDropdownClick(const std::string& value);
  // Chooses the avatar of `item` on the registered screen; nothing without one.
  static void OnAvatarSelected(ProfileAvatarItemList* item);

  // Told once the account server accepted a member's id and password (right before the lobby opens),
  // and whenever the login screen shows again or a new login starts (no member is logged in then).
  // The online play derives the key of its saved table from the password; nothing else keeps it.
  struct CredentialHooks {
    std::function<void(const std::string& member, const std::string& password)> loggedIn;
    std::function<void()> loggedOut;
  };
  static CredentialHooks& credentialHooks();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine LoginRoutine(std::string accountId, std::string password);
  Routine SignUpRoutine(std::string username, std::string password, std::string firstname,
                        std::string lastname, std::string mobile, std::string email, std::string sponsorId);
  void StartLogin(std::string accountId, std::string password);

  EventToken facebookToken_ = 0;
  EventToken guestToken_ = 0;
  EventToken signUpToken_ = 0;
  EventToken dropdownToken_ = 0;
};

}  // namespace ludo
