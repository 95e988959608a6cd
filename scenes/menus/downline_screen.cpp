// The member's downline, ten levels deep.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

// Hands the column table to the shared report layout, with Downline as the controller type it
// builds.
void BuildDownlineScreen(GameObject& screen) {
  // The seventh of the ten entries has a caption but a null name, so a reader of the table must
  // test for null first.
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Index", "No."},           {"UserId", "User ID"},       {"Name", "Name"},
      {"RegDate", "Registered"},  {"ActiveDate", "Activated"}, {"SponsorId", "Sponsor"},
      {nullptr, "State"},         {"Status", "Status"},        {"Date", "Date"},
      {"Level", "Level"}};
  ReportListLayout::Build<Downline>(screen, kColumns, 3, PortalLayout::kContentTop);
}

}  // namespace ludo
