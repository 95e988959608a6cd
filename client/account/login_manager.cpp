/*
 * Drives the login screen from a button press to the lobby. Handlers bound while the component is
 * enabled check the form texts, then start a coroutine that posts them and acts on the answer.
 * Registration ends by passing its assigned id to the same StartLogin that the login button uses.
 * Each login first drops the old session token and tells the logged-out hook; only a successful
 * answer sets a new token. UserData carries the name, amount and avatar on to other screens.
 */
#include "client/account/login_manager.h"

#include <climits>
#include <utility>

#include "client/account/answer_treatments.h"
#include "client/account/game_url.h"
#include "client/account/profile_avatar_item_list.h"
#include "client/account/dropdown_item_list.h"
#include "client/account/request_shapes.h"
#include "client/account/session_token.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "client/util/validation.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

std::string TextOf(const InputField* field) { return field ? field->text() : std::string(); }

// Leaves the token at 0 for a button that is not set, which Unbind then takes as nothing to
// remove.
void Bind(Button* button, EventToken* token, std::function<void()> handler) {
  if (button) *token = button->onClick.Add(std::move(handler));
}

void Unbind(Button* button, EventToken* token) {
  if (button && *token) button->onClick.Remove(*token);
  *token = 0;
}

}  // namespace

LoginManager* LoginManager::instance_ = nullptr;

// Returns a reference to the one shared set, so assigning to its members installs a hook. Either
// hook may be empty, which is why each call site tests it first: calling an empty std::function
// throws.
LoginManager::CredentialHooks& LoginManager::credentialHooks() {
  static CredentialHooks hooks;
  return hooks;
}

// Mirrors OnDisable: each token taken here is given back there. The addresses are filled before
// the buttons are bound, so a press finds them ready.
void LoginManager::OnEnable() {
  instance_ = this;
  if (credentialHooks().loggedOut) credentialHooks().loggedOut();
  GameURL::SetFromServices();
  Bind(facebookButton, &facebookToken_, [] {});
  Bind(guestButton, &guestToken_, [this] { OnLogin(); });
  Bind(signUpButton, &signUpToken_, [this] { OnSignUp(); });
  // This event is static and not owned by the screen, and the handler captures `this`. Without the
  // removal in OnDisable it could be called after the component is gone.
  dropdownToken_ = DropdownItemList::onItemClick.Add([this](const std::string& value) { OnDropdownClick(value); });
  isTCApply = false;
  playerProfileSelection = -1;
}

void LoginManager::OnDisable() {
  DropdownItemList::onItemClick.Remove(dropdownToken_);
  dropdownToken_ = 0;
  Unbind(facebookButton, &facebookToken_);
  Unbind(guestButton, &guestToken_);
  Unbind(signUpButton, &signUpToken_);
}

void LoginManager::OnDestroy() {
  // instance_ names the screen enabled last. If another one has taken over before this one is
  // destroyed, its pointer must stay.
  if (instance_ == this) instance_ = nullptr;
}

void LoginManager::OnLogin() {
  if (guestButton && !guestButton->interactable) return;  // a login is already under way
  const std::string accountId = TextOf(playernameText);
  const std::string password = TextOf(passwordText);
  if (accountId.empty()) return MessageManager::Show("Enter username");
  if (password.empty()) return MessageManager::Show("Enter Password");
  UserData::username = accountId;
  StartLogin(accountId, password);
}

// Both forms end here. The clearing must come before StartRoutine, which runs the routine up to
// its first wait at once and so builds the request during the call.
void LoginManager::StartLogin(std::string accountId, std::string password) {
  // The session of whoever logged in before ends here: requests now name the new member.
  SessionToken::Clear();
  if (credentialHooks().loggedOut) credentialHooks().loggedOut();
  StartRoutine(LoginRoutine(std::move(accountId), std::move(password)), "Login");
}

namespace {

// While a login is under way its button says so and cannot be pressed; the guard puts the button
// back however the login ends (answer, failure, or the screen going away).
class LoginBusy {
 public:
  explicit LoginBusy(Button* button) : button_(button) {
    if (!button_) return;
    button_->interactable = false;
    // Without a "Text" child, or without a Text component on it, caption_ stays null and only the
    // pressable state changes.
    if (GameObject* label = button_->gameObject().FindChild("Text")) caption_ = label->GetComponent<Text>();
    if (caption_) {
      // Saved before it is overwritten, since the destructor has no other source for the old
      // caption.
      before_ = caption_->text;
      caption_->text = "Logging in...";
    }
  }
  ~LoginBusy() {
    if (!button_) return;
    button_->interactable = true;
    if (caption_) caption_->text = before_;
  }
  // A copy would run the restoring destructor a second time, possibly while the login is still
  // under way.
  LoginBusy(const LoginBusy&) = delete;
  LoginBusy& operator=(const LoginBusy&) = delete;

 private:
  Button* button_;
  Text* caption_ = nullptr;
  std::string before_;
};

}  // namespace

// The strings are taken by value so that they live in the coroutine frame; references could dangle
// once the caller returns, and both are needed again after the wait for the loggedIn hook.
Routine LoginManager::LoginRoutine(std::string accountId, std::string password) {
  // As a local of the coroutine it spans the wait below. It is destroyed at either co_return or
  // the normal end, and also when the suspended frame itself is destroyed.
  LoginBusy busy(guestButton);
  // The credentials go in a form body, never in the address (which proxies and logs keep).
  HttpRequest request =
      FormPost(GameURL::loginUrl, {{"userid", accountId}, {"password", password}}, GameURL::secretKey, Member::kNone);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // Looked at before the body, so an error status shows the fixed text even if its body happens to
  // be readable JSON.
  if (OutcomeOf(answer) != TransferOutcome::kAnswered) {
    Debug::LogWarning("Login: no usable answer (status " + std::to_string(answer.status) + ")");
    MessageManager::Show(kApiError);
    co_return;
  }
  LoadloginData data;
  std::string error;
  switch (SuccessAnswer(answer, &data, &error)) {
    case SuccessOutcome::kSucceeded:
      // The token is moved out, so data.token must not be read after this. Token and hook both
      // come before the scene change, so they are in place when the lobby starts.
      SessionToken::Set(std::move(data.token), GameURL::loginUrl);
      if (credentialHooks().loggedIn) credentialHooks().loggedIn(accountId, password);
      if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
      break;
    // SuccessAnswer has already shown the message; a toast here would be a second one.
    case SuccessOutcome::kRefused:
      break;
    case SuccessOutcome::kUnreadable:
      MessageManager::Show(error);
      break;
  }
}

void LoginManager::OnSignUp() {
  const std::string username = TextOf(newUserName);
  const std::string password = TextOf(newPassword);
  const char* refusal = nullptr;
  // The chain stops at the first failure: "abcd" with an empty password reports only the length,
  // while "abcde" passes on to the password check.
  if (username.empty()) {
    refusal = "enter username";
  } else if (!Validation::HasLengthBetween(username, 5, INT_MAX)) {
    refusal = "Username should be of more character!";
  } else if (password.empty()) {
    refusal = "enter password";
  } else if (password != TextOf(newConfirmPassword)) {
    refusal = "Password should be same";
  } else if (TextOf(newFirstname).empty()) {
    refusal = "enter firstname";
  } else if (!isTCApply) {
    refusal = "Check T&C";
  }
  if (refusal) return MessageManager::Show(refusal);
  StartRoutine(SignUpRoutine(username, password, TextOf(newFirstname), TextOf(newlastname), TextOf(newMobile),
                             TextOf(newEmailId), TextOf(newSponserId)),
               "SignUp");
}

Routine LoginManager::SignUpRoutine(std::string username, std::string password, std::string firstname,
                                    std::string lastname, std::string mobile, std::string email,
                                    std::string sponsorId) {
  // The keys are the names sent to the server, so the spelling "sponser_id" has to stay as it is.
  HttpRequest request = FormPost(GameURL::signUpURL,
                                 {{"username", username},
                                  {"sponser_id", sponsorId},
                                  {"firstname", firstname},
                                  {"lastname", lastname},
                                  {"password", password},
                                  {"email", email},
                                  {"mobile", mobile}},
                                 GameURL::secretKey, Member::kNone);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  LoadSignUpData data;
  std::string error;
  // Unlike in LoginRoutine, the transfer outcome is not examined; the body alone decides. UserData
  // is written only below this line.
  if (SuccessAnswer(answer, &data, &error) != SuccessOutcome::kSucceeded) co_return;
  // The welcome (it holds the new login id) stays readable on the next screen.
  if (!data.message.empty()) MessageManager::ShowInNextScene(data.message);
  UserData::username = data.Data.userid;
  UserData::userId = data.Data.uid;
  UserData::amount = data.Data.amount;
  // Logs in with the id the server assigned, not the user name typed, and skips OnLogin because
  // the login form's own fields play no part here.
  StartLogin(UserData::username, password);
}

void LoginManager::OnSignUpTC() {
  if (!TCTick) return;
  // Without a tick object isTCApply cannot become true through this handler, and OnSignUp keeps
  // answering "Check T&C".
  TCTick->SetActive(!TCTick->activeSelf());
  // Read back from the object instead of being flipped separately, so flag and visible tick agree
  // after each press.
  isTCApply = TCTick->activeSelf();
}

void LoginManager::OnRegisterButtonClick() {
  if (dropDownParent) dropDownParent->SetActive(true);
  if (dropDown) dropDown->SetActive(false);
}

void LoginManager::OnDropdownClick(const std::string& value) {
  // The comparison is exact: "yes" in lower case makes the field read-only.
  if (newSponserId) newSponserId->readOnly = value != kSponsorYes;
  if (dropDownParent) dropDownParent->SetActive(false);
}

void LoginManager::OnAvatarSelected(ProfileAvatarItemList* item) {
  if (!instance_ || !item) return;
  instance_->playerProfileSelection = item->avatarId;
  UserData::avatar = item->avatarId;  // the seat panels and the lobby show it
  // Raised last, so handlers already find the new id in UserData and on the screen.
  OnAvatarSet.Invoke(item->avatarId);
}

}  // namespace ludo
