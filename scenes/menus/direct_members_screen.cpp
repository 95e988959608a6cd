// The member's direct members, with a search by login id.
#include "client/portal/report_screens.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/report_list_layout.h"

namespace ludo {

void BuildDirectMembersScreen(GameObject& screen) {
  static constexpr ReportListLayout::Column kColumns[] = {
      {"Index", "No."},          {"Uid", "Uid"},         {"UserId", "User ID"},        {"SponsorId", "Sponsor"},
      {"DirectId", "Direct up"}, {"Position", "Pos."},   {"Name", "Name"},             {"EDate", "Joined"},
      {"Package", "Package"},    {"TopUpdates", "Activated"}, {"Mobile", "Mobile"}, {"TopupAmount", "Top-up"}};
  const float y = PortalLayout::kContentTop;
  InputField* search = MakeField(&screen, "Search", "User ID", {0, 0}, {440, 70});
  // The field is made at a zero position and placed here. It spans 20 to 460, which leaves 20
  // before the button at 480.
  PortalLayout::PlaceAt(&search->gameObject(), 20, y, 440, 70);
  search->fontSize = 26;
  Button* button = MakeButton(&screen, "SearchButton", "Search", {0, 0}, {220, 70});
  PortalLayout::PlaceAt(&button->gameObject(), 480, y, 220, 70);
  // The search row is 70 high, so starting the list at y + 90 keeps 20 free.
  auto* controller = ReportListLayout::Build<DirectMember>(screen, kColumns, 3, y + 90);
  controller->searchText = search;
  // The controller exists only once Build has returned, so the search is wired last. The handler
  // keeps a plain pointer, so the controller must live as long as the button can be clicked.
  button->onClick.Add([controller] { controller->OnSearch(); });
}

}  // namespace ludo
