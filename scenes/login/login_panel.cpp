/*
 * Lays out the login form and hands its two fields and its login button to the manager, which must
 * get them before it is activated. The panel is returned so the scene can show and hide it.
 */
#include "client/account/login_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/login/login_parts.h"

namespace ludo {

GameObject* BuildLoginPanel(GameObject* root, LoginManager* manager) {
  GameObject* panel = MakePanel(root, "LoginPanel", {0.5f, 0.42f}, {640, 600});
  MakeLabel(panel, "Heading", "Log in", {0.5f, 0.1f}, {560, 70}, 44, Color::Black())->bold = true;
  manager->playernameText = MakeField(panel, "UserId", "Account id", {0.5f, 0.28f}, {560, 80});
  manager->passwordText = MakeField(panel, "Password", "Password", {0.5f, 0.45f}, {560, 80}, true);
  manager->guestButton = MakeButton(panel, "LoginButton", "Login", {0.5f, 0.65f}, {560, 100});
  // No handler is added here: the scene looks this button up by name and makes it switch forms.
  MakeButton(panel, "SignUpLink", "New member? Register", {0.5f, 0.86f}, {560, 80}, Theme::kAccent);
  return panel;
}

}  // namespace ludo
