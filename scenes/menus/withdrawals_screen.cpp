// The member's withdrawal requests.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildWithdrawalsScreen(GameObject& screen) {
  // Keep these in the order of BankTransfer's Columns(): Build pairs labels with cells by index.
  static constexpr ReportListLayout::Column kColumns[] = {{"Index", "No."},     {"UserId", "User ID"},
                                                          {"Name", "Name"},     {"Amount", "Amount"},
                                                          {"ReqDate", "Asked"}, {"Status", "Status"}};
  // Six one-slot columns, three to a line, give cards of 2 * 34 + 2 * 10 = 88 units.
  ReportListLayout::Build<BankTransfer>(screen, kColumns, 3, PortalLayout::kContentTop);
}

}  // namespace ludo
