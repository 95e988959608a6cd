// The pins the administrator transferred to the member.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildFundTransfersScreen(GameObject& screen) {
  // The sixth of the eleven entries, Uid, has a null name and must not be turned into a string
  // unchecked. Static storage keeps the table valid after the builder returns.
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Index", "No."},       {"NoOfPin", "Pins"},  {"PlanId", "Plan id"}, {"Amount", "Amount"},
      {"Id", "Transfer"},     {nullptr, "Uid"},     {"UserId", "User ID"}, {"PlanName", "Plan"},
      {"Remark", "Remark"},   {"EDate", "Date"},    {"FName", "Name"}};
  ReportListLayout::Build<AdminFundTransfer>(screen, kColumns, 3, PortalLayout::kContentTop);
}

}  // namespace ludo
