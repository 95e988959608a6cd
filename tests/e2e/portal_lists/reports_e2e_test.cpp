// Every report screen of the portal against the real account server with the demo league: a new
// member with no entries, a member the test gives exactly one of each, and the demo member with
// many; every label of every row compared with what the server answers for that member.
#include <gtest/gtest.h>

#include "tests/e2e/portal_lists/portal_e2e.h"
#include "tests/e2e/portal_lists/report_checks.h"

namespace ludo::e2e {
namespace {

constexpr char kPassword[] = "portal-pass-1";

struct ReportsE2eTest : PortalE2eTest {
  // A member with exactly one entry in every report: one fund transfer of two pins (one used for its
  // own activation, one left), one direct member (whose activation pays one level income), one
  // withdrawal, one match, one help-desk ticket.
  std::string MakeSolo() {
    const std::string solo = Register(demo["member_id"], "solo_member", kPassword);
    Admin("transfer-pins --to " + solo + " --plan 1 --count 2 --remark one-transfer");
    Admin("activate --member " + solo);
    const std::string kid = Register(solo, "solo_kid", kPassword);
    Admin("transfer-pins --to " + kid + " --plan 3 --count 1");
    Admin("activate --member " + kid);
    const std::string token = Login(solo, kPassword);
    ApiAnswer bank = PostForm("/api/User/UpdateBankDetails?userid=" + solo,
                              "AccountNumber=1234567890&HolderName=Solo+Member&IFSC=SOLO0001234&BankName=Solo+Bank"
                              "&BranchName=Main",
                              token);
    EXPECT_EQ(bank.Json().value("success", ""), "true") << bank.body;
    ApiAnswer withdrawal = PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + solo + "&requestAmt=200", token);
    EXPECT_EQ(withdrawal.status, 200) << withdrawal.body;
    EXPECT_EQ(withdrawal.body.find("Sorry"), std::string::npos) << withdrawal.body;
    EXPECT_EQ(PostQuery("/api/AccountAPI/Game_Begin?username=" + solo, token).status, 200);
    EXPECT_EQ(PostForm("/api/HelpDesk/HelpDeskPost", "query=Is+my+ID+active%3F&file_name=&uid=" + solo, token).status,
              200);
    return solo;
  }

  // Logs `id` in, opens every report screen and checks it against the server's answers; returns the
  // number of entries each report had.
  std::map<std::string, std::size_t> CheckAll(const std::string& id, const std::string& password) {
    const std::string token = Login(id, password);
    std::map<std::string, std::size_t> counts;
    std::string script = OpenPortal(id, password);
    for (const ReportCheck& check : ReportChecks()) {
      ApiAnswer answer = Get(check.path + id, token);
      EXPECT_EQ(answer.status, 200) << check.path << answer.body;
      nlohmann::json entries = Entries(check, answer.Json());
      counts[check.screen] = entries.size();
      script += CheckScreenSteps(check, entries);
    }
    RunOptions options;
    options.env = {};
    ClientRun run = Run(script, Realtime(options));
    EXPECT_EQ(run.code, 0) << "member " << id << ":\n" << run.output;
    return counts;
  }
  static RunOptions Realtime(RunOptions options) {
    options.realtime = true;
    return options;
  }
};

TEST_F(ReportsE2eTest, EveryReportShowsNoneOneAndManyEntriesAsTheServerHasThem) {
  const std::string zed = Register(demo["member_id"], "zed_member", kPassword);
  const std::string solo = MakeSolo();
  // The demo member gets a second withdrawal and a second match, so those lists hold many too.
  const std::string member = demo["member_id"], password = demo["member_password"];
  const std::string token = Login(member, password);
  EXPECT_EQ(PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + member + "&requestAmt=200", token).status,
            200);
  EXPECT_EQ(PostQuery("/api/AccountAPI/Game_Begin?username=" + member, token).status, 200);

  auto none = CheckAll(zed, kPassword);
  auto one = CheckAll(solo, kPassword);
  auto many = CheckAll(member, password);
  for (const ReportCheck& check : ReportChecks()) {
    SCOPED_TRACE(check.screen);
    const std::string screen = check.screen;
    // Counts per level always come as one entry (the member's own), zero counts included; an ID is
    // activated once, so its history holds one entry at most.
    const bool single = screen == "LevelCount" || screen == "ActivationHistory";
    EXPECT_EQ(none[screen], screen == "LevelCount" ? 1u : 0u);
    EXPECT_EQ(one[screen], 1u);
    if (single) {
      EXPECT_EQ(many[screen], 1u);
    } else {
      EXPECT_GT(many[screen], 1u);
    }
  }
}

}  // namespace
}  // namespace ludo::e2e

namespace ludo::e2e {
namespace {

// The direct-member search through its field and button: only the rows whose login id holds the
// text stay, numbered as they were; an empty search changes nothing.
TEST_F(ReportsE2eTest, TheDirectMemberSearchKeepsTheMatchingRows) {
  const std::string member = demo["member_id"], password = demo["member_password"];
  const ReportCheck* check = nullptr;
  for (const ReportCheck& c : ReportChecks()) {
    if (std::string(c.screen) == "DirectMembers") check = &c;
  }
  ASSERT_NE(check, nullptr);
  nlohmann::json entries = Entries(*check, Get(check->path + member, Login(member, password)).Json());
  ASSERT_GE(entries.size(), 2u);
  const std::string second = entries[1].value("user_id", "");
  const std::string list = "Menus/Screens/DirectMembers/List/Content/";
  RunOptions options;
  options.realtime = true;
  ClientRun run = Run(OpenPortal(member, password) + CheckScreenSteps(*check, entries) +
                          "type Menus/Screens/DirectMembers/Search " + second +
                          "\nclick Menus/Screens/DirectMembers/SearchButton\n"
                          "expect-text " + list + "Row0/UserId " + second + "\nexpect-text " + list + "Row0/Index 2\n"
                          "expect-hidden " + list + "Row1\n"
                          "type Menus/Screens/DirectMembers/Search \nclick Menus/Screens/DirectMembers/SearchButton\n"
                          "expect-text " + list + "Row0/UserId " + second + "\n",
                      options);
  EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
}  // namespace ludo::e2e
