// How many members the member has on each of the first five levels.
#include "client/portal/report_screens.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildLevelCountScreen(GameObject& screen) {
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Index", "No."},     {"Uid", "Uid"},       {"Level1", "Level 1"}, {"Level2", "Level 2"},
      {"Level3", "Level 3"}, {"Level4", "Level 4"}, {"Level5", "Level 5"}};
  ReportListLayout::Build<LevelCount>(screen, kColumns, 4, PortalLayout::kContentTop);
}

}  // namespace ludo
