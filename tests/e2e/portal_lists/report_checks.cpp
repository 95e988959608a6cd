/*
 * Turns the server's JSON answers into script steps that check the portal's list screens. A test
 * walks the ReportChecks table, fetches each path with the account id appended and passes the
 * parsed answer through Entries. CheckScreenSteps then opens the screen by way of ShowScreenSteps
 * and writes the expected labels. These functions return text and contact neither server nor
 * client, so the data must stay unchanged between the fetch and the end of the run.
 */
#include "tests/e2e/portal_lists/report_checks.h"

#include <algorithm>

namespace ludo::e2e {

// Built on the first call and kept until the program ends, so callers may hold pointers to its
// elements. Column order matters: CheckScreenSteps makes the first column of the first row wait
// for the data.
const std::vector<ReportCheck>& ReportChecks() {
  static const std::vector<ReportCheck> checks = {
      {"Pins", "EpinList", "/api/Activation/activateEpinList?userid=", "a", true,
       {{"No", "#"}, {"EPin", "epin"}, {"Amount", "plan_amount"}, {"Date", "edate"}}},
      {"Pins", "ActivationHistory", "/api/Activation/Activation_History?userid=", "", false,
       {{"Name", "name"}, {"Date", "date"}, {"PlanName", "plan_name"}, {"Remark", "remark"}}},
      {"Funds", "FundTransfers", "/api/Funds/DisplayFundsTransferByAdmin?userid=", "f", false,
       {{"Index", "#"}, {"NoOfPin", "noofpin"}, {"PlanId", "planid"}, {"Amount", "amount"}, {"Id", "id"},
        {"UserId", "userid"}, {"PlanName", "plan_name"}, {"Remark", "remark"}, {"EDate", "edate"}, {"FName", "fname"}}},
      {"Funds", "Withdrawals", "/api/BankTransferDetails/WithdrawlHistoryList?userid=", "w", false,
       {{"Index", "#"}, {"UserId", "userID"}, {"Name", "fname"}, {"Amount", "requestAmt"}, {"ReqDate", "requestdate"},
        {"Status", "status"}}},
      {"Team", "DirectMembers", "/api/MyTeam/BindDirectMembers?record=&userid=", "m", true,
       {{"Index", "#"}, {"Uid", "uid"}, {"UserId", "user_id"}, {"SponsorId", "sponser_id"}, {"DirectId", "direct_upid"},
        {"Position", "position"}, {"Name", "name"}, {"EDate", "edate"}, {"Package", "package"},
        {"TopUpdates", "top_updates"}, {"Mobile", "mobile"}, {"TopupAmount", "topupamount"}}},
      {"Team", "Downline", "/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=", "l", false,
       {{"Index", "#"}, {"UserId", "userID"}, {"Name", "name"}, {"RegDate", "regDate"}, {"ActiveDate", "activeDate"},
        {"SponsorId", "sponserID"}, {"Status", "status"}, {"Date", "Date"}, {"Level", "level"}}},
      {"Team", "GameHistory", "/api/MyTeam/GameDetails?record=1&userid=", "m", true,
       {{"RowNumber", "RowNo"}, {"Id", "id"}, {"Uid", "uid"}, {"UserId", "user_id"}, {"Name", "name"},
        {"StartDate", "StartDate"}, {"EndDate", "EndDatev"}, {"EDate", "edate"}, {"Status", "Status"}, {"Pool", "Pool"}}},
      {"Team", "LevelCount", "/api/MyTeam/LevelCountList?userid=", "m", false,
       {{"Index", "#"}, {"Uid", "uid"}, {"Level1", "Level1"}, {"Level2", "Level2"}, {"Level3", "Level3"},
        {"Level4", "Level4"}, {"Level5", "Level5"}}},
      {"Team", "LevelIncome", "/api/MyTeam/LevelIncome?userid=", "m", true,
       {{"Index", "#"}, {"UserId", "userID"}, {"Name", "name"}, {"Income", "income"}, {"Level", "level"},
        {"FromId", "fromId"}, {"FromName", "fromName"}, {"Date", "edate"}}},
      {"Support", "HelpDesk", "/api/HelpDesk/helpDesk?userid=", "model", false,
       {{"Index", "#"}, {"Query", "query"}, {"FileName", "file_name"}, {"AdminReply", "reply_message"},
        {"Date", "reply_date"}}},
  };
  return checks;
}

// Any answer of the wrong shape, including one that failed to parse, counts as no entries. Callers
// that must tell a failure from an empty list check the status themselves.
nlohmann::json Entries(const ReportCheck& check, const nlohmann::json& answer) {
  if (std::string(check.list).empty()) return answer.is_array() ? answer : nlohmann::json::array();
  // The contains() test must precede the lookup below, because operator[] on a const object
  // requires the key to exist.
  if (!answer.is_object() || !answer.contains(check.list)) return nlohmann::json::array();
  return answer[check.list];
}

// For Pins and EpinList the item is Menus/SidePanel/Pins/Items/EpinList. The panel is brought up
// first, then the group's header is clicked if the item is not yet visible, and last the item
// itself. The until-visible conditions keep an already open panel or group from being toggled
// shut.
std::string ShowScreenSteps(const std::string& group, const std::string& screen) {
  const std::string item = "Menus/SidePanel/" + group + "/Items/" + screen;
  return "repeat 2 until-visible Menus/SidePanel\ntry-click Menus/TopBar/MenuButton\nend\n"
         "repeat 2 until-visible " + item + "\ntry-click Menus/SidePanel/" + group + "/Header\nend\n"
         "click " + item + "\nwait-visible Menus/Screens/" + screen + "\n";
}

std::string CheckScreenSteps(const ReportCheck& check, const nlohmann::json& entries, std::size_t rows_in_view) {
  std::string steps = "# " + std::string(check.screen) + ": " + std::to_string(entries.size()) + " entries\n" +
                      ShowScreenSteps(check.group, check.screen);
  const std::string list = std::string("Menus/Screens/") + check.screen + "/List/Content/";
  if (entries.empty()) {
    if (check.emptiness_test) {
      // The notice has to be dismissed, since the next screen's steps may expect it hidden: an
      // empty EpinList is followed by ActivationHistory, which does so whether or not it has
      // entries.
      steps += "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n";
    } else {
      // Nothing on screen changes for an empty list: give the answer time to arrive (the run is paced
      // by the wall clock), then nothing may show.
      steps += "advance 1.5\nexpect-hidden " + list + "Row0\nexpect-hidden Menus/NoRecord/Panel\n";
    }
    return steps;
  }
  // With 6 entries and 4 rows in view, Row0 to Row3 are checked and the rest are left alone.
  for (std::size_t i = 0; i < std::min(entries.size(), rows_in_view); ++i) {
    const nlohmann::json& entry = entries[i];
    bool first = true;
    for (const auto& [label, member] : check.columns) {
      // Row names count from 0 but displayed numbers from 1, so "#" in Row0 expects 1. A member
      // missing from the entry expects an empty label; one that is present must be a JSON string,
      // as value() throws on other types.
      std::string value = std::string(member) == "#" ? std::to_string(i + 1)
                                                     : entry.value(member, std::string());
      const std::string path = list + "Row" + std::to_string(i) + "/" + label;
      // The first label waits for the answer; the rest are there with it.
      steps += (first && i == 0 ? "wait-text " : "expect-text ") + path + " " + value + "\n";
      first = false;
    }
  }
  // With 2 entries and 4 rows in view, Row2 must be hidden, which catches a surplus row. Once the
  // entries reach the limit no such step is added, because a further row may rightly exist.
  if (entries.size() < rows_in_view) steps += "expect-hidden " + list + "Row" + std::to_string(entries.size()) + "\n";
  // Comes after the label checks, when the answer has arrived, so a notice raised by that answer
  // would be seen.
  steps += "expect-hidden Menus/NoRecord/Panel\n";
  return steps;
}

}  // namespace ludo::e2e
