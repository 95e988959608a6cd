// The password form: a typed account id and its old and new passwords.
#include "client/portal/update_password.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildPasswordScreen(GameObject& screen) {
  auto* form = screen.AddComponent<UpdatePassword>();
  using PortalLayout::FieldRow;
  // Each later row advances y inside its own call, so the statements must keep their order: the
  // fields stand at 90, 150, 210 and 270, and the button at 270 + 60 + 20 = 350.
  float y = PortalLayout::kContentTop;
  const float step = PortalLayout::kRowHeight;
  form->usernameText = FieldRow(screen, "UserId", "User ID", y);
  // The final argument masks the typed text; the user id row leaves it at its default, false.
  form->oldPasswordText = FieldRow(screen, "OldPassword", "Old password", y += step, true);
  form->newPasswordText = FieldRow(screen, "NewPassword", "New password", y += step, true);
  form->confirmPasswordText = FieldRow(screen, "ConfirmPassword", "Confirm password", y += step, true);
  PortalLayout::WideButton(screen, "ChangeButton", "Change password", y += step + 20)
      ->onClick.Add([form] { form->OnUpdatePassword(); });
}

}  // namespace ludo
