// The member's ID activations.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildActivationHistoryScreen(GameObject& screen) {
  // Static, so the column table outlives this call and stays valid for whatever the list keeps of
  // it.
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Name", "Name"}, {"Date", "Date"}, {"PlanName", "Plan"}, {"Remark", "Remark"}};
  ReportListLayout::Build<ActivationHistory>(screen, kColumns, 2, PortalLayout::kContentTop);
}

}  // namespace ludo
