// The help desk: a query box and its submit button over the history of the member's tickets.
#include "client/portal/help_desk.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildHelpDeskScreen(GameObject& screen) {
  // Number and query on the first line, then the file, the reply across the card, and its date.
  static constexpr ReportListLayout::Column kColumns[] = {{"Index", "No.", 1},
                                                          {"Query", "Query", 5},
                                                          {"FileName", "File", 3},
                                                          {"AdminReply", "Reply", 6},
                                                          {"Date", "Replied", 3}};
  const float y = PortalLayout::kContentTop;
  InputField* query = MakeField(&screen, "Query", "Your question to the league", {0, 0}, {680, 70});
  PortalLayout::PlaceAt(&query->gameObject(), 20, y, 680, 70);
  query->fontSize = 26;
  query->characterLimit = 2000;
  Button* submit = PortalLayout::WideButton(screen, "SubmitButton", "Send", y + 90, 300);
  auto* controller = ReportListLayout::Build<HelpDesk>(screen, kColumns, 6, y + 200);
  controller->queryBoxText = query;
  controller->submitButton = submit;
  // No image is ever attached to a ticket, so the screen shows no button for one.
}

}  // namespace ludo
