// The member's unused e-pins.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildEpinListScreen(GameObject& screen) {
  // The number column is named No here, not Index as in the downline list, so a lookup by object
  // name must differ.
  static constexpr ReportListLayout::Column kColumns[] = {
      {"No", "No."}, {"EPin", "E-pin"}, {"Amount", "Amount"}, {"Date", "Date"}};
  ReportListLayout::Build<ActivateEPin>(screen, kColumns, 2, PortalLayout::kContentTop);
}

}  // namespace ludo
