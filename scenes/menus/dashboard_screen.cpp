// The dashboard: the member's figures, each value in a label named after the answer's member, with
// its caption beside it, and the referral link's button.
#include "client/account/api_secret.h"
#include "client/portal/get_user_detail.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildDashboardScreen(GameObject& screen) {
  auto* detail = screen.AddComponent<GetUserDetail>();
  detail->SecretKey = ApiSecret();
  // Ties a label's object name and caption to the controller member that will fill it. The pointer
  // to member lets one loop wire every row instead of repeating the same two lines for each value.
  struct Row {
    const char* name;
    const char* caption;
    LabelledText GetUserDetail::*value;
  };
  // Table order is screen order. Object names and member names do not always match, as with
  // DateofActivate and dataOfActivation, so each pair is spelled out; a wrong pairing would still
  // compile and show a value under the wrong caption.
  const Row rows[] = {
      {"UserID", "User ID", &GetUserDetail::userId},
      {"Username", "Name", &GetUserDetail::username},
      {"Email", "E-mail", &GetUserDetail::email},
      {"Mobile", "Mobile", &GetUserDetail::mobile},
      {"DOJ", "Joined", &GetUserDetail::dOJ},
      {"PackageName", "Package", &GetUserDetail::packageName},
      {"PackageAmount", "Package amount", &GetUserDetail::packageAmount},
      {"DateofActivate", "Activated", &GetUserDetail::dataOfActivation},
      {"LevelIncome", "Level income", &GetUserDetail::levelIncome},
      {"WithdrawIncome", "Withdrawn", &GetUserDetail::WithdrawIncome},
      {"NetIncome", "Net income", &GetUserDetail::netIncome},
      {"TotalIncome", "Total income", &GetUserDetail::totalIncome},
      {"TotalTeam", "Total team", &GetUserDetail::totalTeam},
      {"TotalDirect", "Direct members", &GetUserDetail::totalDirect},
      {"hreferral", "Referral link", &GetUserDetail::href},
  };
  float y = PortalLayout::kContentTop;
  for (const Row& row : rows) {
    (detail->*row.value).label = PortalLayout::ValueRow(screen, row.name, row.caption, y);
    y += PortalLayout::kRowHeight;
  }
  (detail->href).label->fontSize = 20;
  // After the loop y is already one row below the last value, so the button follows the table with
  // a gap of 20 and moves down by itself when a row is added.
  detail->refralLink = PortalLayout::WideButton(screen, "ReferralButton", "Open referral link", y + 20);
}

}  // namespace ludo
