// The member's matches, numbered by the server.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildGameHistoryScreen(GameObject& screen) {
  // The first two entries share the caption No., but the first has a null name, so RowNumber is
  // the one that can be found by name. Entry order is table order.
  static constexpr ReportListLayout::Column kColumns[] = {
      {nullptr, "No."},        {"RowNumber", "No."},   {"Id", "Game"},        {"Uid", "Uid"},
      {"UserId", "User ID"},   {"Name", "Name"},       {"StartDate", "Begun"}, {"EndDate", "Ended"},
      {"EDate", "Date"},       {"Status", "Result"},   {"Pool", "Pool"}};
  ReportListLayout::Build<GameDetails>(screen, kColumns, 3, PortalLayout::kContentTop);
}

}  // namespace ludo
