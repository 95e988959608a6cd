// The member's level-income credits.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildLevelIncomeScreen(GameObject& screen) {
  // The sixth of the nine entries, Status, has a null name, so it offers a caption and no string
  // to look up; code walking the table must allow for that.
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Index", "No."},     {"UserId", "User ID"}, {"Name", "Name"},       {"Income", "Income"},
      {"Level", "Level"},   {nullptr, "Status"},   {"FromId", "From"},     {"FromName", "From name"},
      {"Date", "Date"}};
  ReportListLayout::Build<LevelIncome>(screen, kColumns, 3, PortalLayout::kContentTop);
}

}  // namespace ludo
