// Bank details and the member's password change.
#include "client/portal/update_bank_detail.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

// Lays both forms out with one running y. Each `y +=` moves down before its widget is placed, so
// the statements depend on their order, and a row added in the middle shifts everything below it.
void BuildBankScreen(GameObject& screen) {
  auto* bank = screen.AddComponent<UpdateBankDetail>();
  using PortalLayout::FieldRow;
  float y = PortalLayout::kContentTop;
  const float step = PortalLayout::kRowHeight;
  bank->AccountNumber = FieldRow(screen, "AccountNumber", "Account number", y);
  bank->HolderName = FieldRow(screen, "HolderName", "Holder name", y += step);
  bank->IFSC = FieldRow(screen, "IFSC", "IFSC code", y += step);
  bank->BankName = FieldRow(screen, "BankName", "Bank", y += step);
  bank->BranchName = FieldRow(screen, "BranchName", "Branch", y += step);
  bank->bankDetailUpdate = PortalLayout::WideButton(screen, "BankButton", "Update bank details", y += step + 20);

  // The larger step of 140 sets the password form apart from the button above. Note returns its
  // text, which is then restyled into a heading.
  Text* heading = PortalLayout::Note(screen, "PasswordHeading", "Change password", y += 140, 60);
  heading->fontSize = 34;
  heading->bold = true;
  heading->color = PortalLayout::kInk;
  // Only the three password rows pass the last argument as true.
  bank->oldPassword = FieldRow(screen, "OldPassword", "Old password", y += 80, true);
  bank->newPassword = FieldRow(screen, "NewPassword", "New password", y += step, true);
  bank->confirmPassword = FieldRow(screen, "ConfirmPassword", "Confirm password", y += step, true);
  bank->passwordUpdate = PortalLayout::WideButton(screen, "PasswordButton", "Change password", y += step + 20);
}

}  // namespace ludo
