// The "Login" scene: the login form, the registration form and the toasts, wired to LoginManager.
//
// Object paths (stable, for automation):
//   Login/LoginPanel/UserId, Password, LoginButton, SignUpLink
//   Login/SignUpPanel/UserName, Password, ConfirmPassword, FirstName, LastName, Mobile, Email,
//     SponsorQuestionButton (its child Arrow hides once the question was opened), SponsorId,
//     SponsorQuestion/Yes, SponsorQuestion/No, Avatars/Avatar1..Avatar4 (each with Indicator),
//     TermsBox (its child Tick shows when ticked), SignUpButton, LoginLink
//   Login/LoginManager                   the controller
//   Login/MessageManager/Toasts/Toast    the toasts (child Text)
#pragma once

namespace ludo {

class SceneManager;

void RegisterLoginScene(SceneManager& scenes);

}  // namespace ludo
