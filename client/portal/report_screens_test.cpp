// The report lists against a scripted server: what each asks for, how its rows are filled, and what
// a failed, empty or late answer does.
#include "client/portal/report_screens.h"

#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"
#include "client/portal/help_desk.h"
#include "client/portal/testing/list_screen_parts.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

using testing::AccountTestBed;
using testing::ListScreenParts;
using testing::MakeListScreen;
using Cells = std::vector<std::string>;

struct ReportScreensTest : ::testing::Test {
  AccountTestBed bed;
  GameObject* root() { return GameObject::Find("Screen"); }
  // The notice stays up until something hides it, so a test that checks it several times lowers it
  // between checks; otherwise one case's notice would count for the next.
  void HideNotice() { root()->FindChild("NoRecord/Panel")->SetActive(false); }
  void SetUp() override {
    // Both values are static and outlive the fixture, so they are set again before each test; one
    // test ends with the token cleared. The username becomes the tail of every expected address.
    UserData::username = "LL100001";
    SessionToken::Set("session-token");
  }

  // Shows the screen, answers its request with `answer` and checks the request and the rows.
  template <typename Screen, typename Row>
  void CheckReport(const std::string& url, const std::string& answer, const std::vector<Cells>& rows) {
    // One test runs this helper for many screens, so the address is added to each failure message
    // to tell which report it belongs to.
    SCOPED_TRACE(url);
    auto& parts = *MakeListScreen<Screen, Row>(root(), "List");
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, answer));
    parts.Show();
    bed.runtime.Step(2);
    // A failed ASSERT leaves this helper but not the test that called it, so the remaining reports
    // are still checked. It guards the dereference below.
    ASSERT_NE(bed.http.LastSent(), nullptr);
    const auto& sent = *bed.http.LastSent();
    EXPECT_EQ(sent.request.method, HttpMethod::kGet);
    EXPECT_EQ(sent.request.url, url);
    EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
    // The session token goes only to the account server that issued it, not to the demo server.
    const bool issuer = url.rfind(AccountTestBed::kBase, 0) == 0;
    // An absent header is nullopt, which differs from an empty one, so a request to the demo
    // server must carry no Authorization header at all. rfind with position 0 can match at the
    // very start alone, which makes it a prefix test.
    EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"),
              issuer ? std::optional<std::string>("Bearer session-token") : std::nullopt);
    ASSERT_EQ(parts.Rows().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(parts.Cells(i), rows[i]) << "row " << i;
      // Object names count from zero while the number cell counts from one: the row named Row0
      // shows 1 where the list numbers its rows by position.
      EXPECT_EQ(parts.Rows()[i]->name(), "Row" + std::to_string(i));
      EXPECT_TRUE(parts.Rows()[i]->activeSelf());
    }
    EXPECT_FALSE(bed.NoticeShown());
    // Destroyed objects linger until the end of the frame, so one step is run before the next
    // report builds its own "List" under the same root.
    GameObject::Destroy(parts.object);
    bed.runtime.Step();
  }
};

// Each report: its address, an answer of two entries (the second lacking fields) and the rows it
// makes, every label in column order; "template" marks labels the list never writes.
TEST_F(ReportScreensTest, EveryReportAsksForItsListAndFillsOneRowPerEntryInOrder) {
  CheckReport<ActivateEPin, ActivateEPinItemList>(
      "http://accounts.test/api/Activation/activateEpinList?userid=LL100001",
      R"({"message":"2 unused","a":[{"epin":"P1","edate":"2026-12-01","plan_amount":"500.00"},{"epin":"P2"}]})",
      {{"1", "P1", "500.00", "2026-12-01"}, {"2", "P2", "", ""}});
  CheckReport<ActivationHistory, ActivateHistoryItemList>(
      "http://accounts.test/api/Activation/Activation_History?userid=LL100001",
      R"([{"name":"Asha","date":"d1","plan_name":"Silver","remark":"by pin"},{"name":"Bala"}])",
      {{"Asha", "d1", "Silver", "by pin"}, {"Bala", "", "", ""}});
  // uid arrives as 3, yet its cell still reads template, which shows that the column exists but is
  // not written. The second entry has one field and still makes a full row.
  CheckReport<AdminFundTransfer, AdminTransferItemList>(
      "http://accounts.test/api/Funds/DisplayFundsTransferByAdmin?userid=LL100001",
      R"({"f":[{"noofpin":"5","planid":"1","amount":"2500.00","id":"7","uid":"3","userid":"LL100001",)"
      R"("plan_name":"Silver","remark":"gift","edate":"e1","fname":"Asha"},{"noofpin":"1"}]})",
      {{"1", "5", "1", "2500.00", "7", "template", "LL100001", "Silver", "gift", "e1", "Asha"},
       {"2", "1", "", "", "", "template", "", "", "", "", ""}});
  CheckReport<BankTransfer, BankTransferItemList>(
      "http://accounts.test/api/BankTransferDetails/WithdrawlHistoryList?userid=LL100001",
      R"({"w":[{"userID":"LL100001","requestAmt":"100.00","fname":"Asha","status":"Pending","requestdate":"r1"},{}]})",
      {{"1", "LL100001", "Asha", "100.00", "r1", "Pending"}, {"2", "", "", "", "", ""}});
  // The one report here on the demo host, so this call takes the branch that expects no
  // Authorization header.
  CheckReport<DirectMember, DirectMemberItemList>(
      "http://demo.test/api/MyTeam/BindDirectMembers?record=&userid=LL100001",
      R"({"m":[{"uid":"4","user_id":"LL100004","sponser_id":"LL100001","direct_upid":"LL100001","position":"1",)"
      R"("name":"Bala","edate":"j1","package":"Silver","top_updates":"a1","mobile":"98","topupamount":"500.00"},)"
      R"({"user_id":"LL100005"}]})",
      {{"1", "4", "LL100004", "LL100001", "LL100001", "1", "Bala", "j1", "Silver", "a1", "98", "500.00"},
       {"2", "", "LL100005", "", "", "", "", "", "", "", "", ""}});
  CheckReport<Downline, DownlineItemList>(
      "http://accounts.test/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=LL100001",
      R"({"l":[{"userID":"LL100004","name":"Bala","regDate":"g1","activeDate":"a1","sponserID":"LL100001",)"
      R"("status":"Active","Date":"g1","level":"1"},{"level":"2"}]})",
      {{"1", "LL100004", "Bala", "g1", "a1", "LL100001", "template", "Active", "g1", "1"},
       {"2", "", "", "", "", "", "template", "", "", "2"}});
  // The server's RowNo is the number shown, whatever the order of the entries.
  CheckReport<GameDetails, GameDetailItemList>(
      "http://accounts.test/api/MyTeam/GameDetails?record=1&userid=LL100001",
      R"({"m":[{"RowNo":"7","id":"70","uid":"1","user_id":"LL100001","name":"Asha","StartDate":"s","EndDatev":"e",)"
      R"("edate":"s","Status":"Won","Pool":"10"},{"RowNo":"3"}]})",
      {{"template", "7", "70", "1", "LL100001", "Asha", "s", "e", "s", "Won", "10"},
       {"template", "3", "", "", "", "", "", "", "", "", ""}});
  // Level6 is sent as 9 and the row ends at Level5, so a cell holding 9 would show that an
  // undisplayed level had slipped in.
  CheckReport<LevelCount, LevelCountItemList>(
      "http://accounts.test/api/MyTeam/LevelCountList?userid=LL100001",
      R"({"m":[{"uid":"1","Level1":"3","Level2":"6","Level3":"3","Level4":"0","Level5":"0","Level6":"9"},{"uid":"2"}]})",
      {{"1", "1", "3", "6", "3", "0", "0"}, {"2", "2", "", "", "", "", ""}});
  // Level income reads its own path: the direct-member path carries no income fields.
  CheckReport<LevelIncome, LevelIncomeitemList>(
      "http://accounts.test/api/MyTeam/LevelIncome?userid=LL100001",
      R"({"m":[{"userID":"LL100001","name":"Asha","income":"50.00","level":"1","fromId":"LL100004",)"
      R"("fromName":"Bala","edate":"i1"},{"income":"25.00"}]})",
      {{"1", "LL100001", "Asha", "50.00", "1", "template", "LL100004", "Bala", "i1"},
       {"2", "", "", "25.00", "", "template", "", "", ""}});
  CheckReport<HelpDesk, HelpDeskItem>(
      "http://accounts.test/api/HelpDesk/helpDesk?userid=LL100001",
      R"({"message":"2 tickets","model":[{"row":"1","query":"Where is my pin?","file_name":"","reply_message":"Sent",)"
      R"("reply_date":"r1"},{"row":"2","query":"Thanks"}]})",
      {{"1", "Where is my pin?", "", "Sent", "r1"}, {"2", "Thanks", "", "", ""}});
}

TEST_F(ReportScreensTest, TheEpinListSendsAJsonContentTypeAndTheOthersNone) {
  auto& epin = *MakeListScreen<ActivateEPin, ActivateEPinItemList>(root(), "Epins");
  auto& games = *MakeListScreen<GameDetails, GameDetailItemList>(root(), "Games");
  // Show sends the request at once: both are in the sent list without a Step. No answers are
  // queued, because the test looks at the headers alone.
  epin.Show();
  games.Show();
  ASSERT_EQ(bed.http.sent().size(), 2u);
  EXPECT_EQ(AccountTestBed::Header(bed.http.sent()[0], "Content-Type"), "application/json");
  EXPECT_EQ(AccountTestBed::Header(bed.http.sent()[1], "Content-Type"), std::nullopt);
}

TEST_F(ReportScreensTest, ShowingAgainReplacesTheRows) {
  auto& parts = *MakeListScreen<BankTransfer, BankTransferItemList>(root(), "List");
  const std::string three = R"({"w":[{"userID":"a"},{"userID":"b"},{"userID":"c"}]})";
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, three));
  parts.Show();
  bed.runtime.Step(2);
  ASSERT_EQ(parts.Rows().size(), 3u);
  EXPECT_EQ(parts.Cells(2)[0], "3");
  // Hiding first makes the next Show a new showing with its own request. The second answer is
  // shorter, so a leftover third row would be noticed.
  parts.Hide();
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"w":[{"userID":"d"},{"userID":"e"}]})"));
  parts.Show();
  bed.runtime.Step(2);
  ASSERT_EQ(parts.Rows().size(), 2u);
  EXPECT_EQ(parts.Cells(0)[1], "d");
  EXPECT_EQ(parts.Cells(1)[0], "2");
  // Three children are the untouched first child plus two rows. Rows that are destroyed but not
  // yet freed would still be counted.
  EXPECT_EQ(parts.container->childCount(), 3u) << "the old rows are gone at the end of the frame";
}

// Failures keep the rows of the earlier load and raise the notice; an empty list raises it only where
// the report tests for emptiness.
TEST_F(ReportScreensTest, FailedUnreadableAndEmptyAnswersRaiseTheNoticeAsEachReportDefines) {
  // Each case is run against both kinds of report. The e-pin rows stay in every case, so there is
  // a flag just for the withdrawal rows, which an empty list clears.
  struct Case {
    const char* what;
    HttpResponse answer;
    bool notice_on_tested;      // a report with an emptiness test (e-pins)
    bool notice_on_untested;    // one without (withdrawals)
    bool untested_rows_cleared;
  };
  // The empty-list bodies carry both "a" and "w", so one answer suits both screens. The 500 case
  // has a readable body to show that the status alone decides, and a bare array fails because
  // these two reports expect a root object.
  const Case cases[] = {
      {"server unreachable", FakeHttpClient::TransferFailure("connection refused"), true, true, false},
      {"status 500 with a valid body", FakeHttpClient::Answer(500, R"({"a":[],"w":[]})"), true, true, false},
      {"status 404", FakeHttpClient::Answer(404, "No such path"), true, true, false},
      {"malformed", FakeHttpClient::Answer(200, "{\"a\":[{\"epin\""), true, true, false},
      {"empty text", FakeHttpClient::Answer(200, ""), true, true, false},
      {"a bare array", FakeHttpClient::Answer(200, "[]"), true, true, false},
      {"an empty list", FakeHttpClient::Answer(200, R"({"a":[],"w":[]})"), true, false, true},
      {"no list at all", FakeHttpClient::Answer(200, R"({"message":"none"})"), true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& epin = *MakeListScreen<ActivateEPin, ActivateEPinItemList>(root(), "Epins");
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"a":[{"epin":"P1"},{"epin":"P2"}]})"));
    epin.Show();
    bed.runtime.Step(2);
    ASSERT_EQ(epin.Rows().size(), 2u);
    epin.Hide();
    bed.http.QueueAnswer(c.answer);
    epin.Show();
    bed.runtime.Step(2);
    EXPECT_EQ(bed.NoticeShown(), c.notice_on_tested);
    EXPECT_EQ(epin.Rows().size(), 2u) << "the earlier rows stay";
    HideNotice();

    auto& withdrawals = *MakeListScreen<BankTransfer, BankTransferItemList>(root(), "Withdrawals");
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"w":[{"userID":"a"}]})"));
    withdrawals.Show();
    bed.runtime.Step(2);
    withdrawals.Hide();
    bed.http.QueueAnswer(c.answer);
    withdrawals.Show();
    bed.runtime.Step(2);
    EXPECT_EQ(bed.NoticeShown(), c.notice_on_untested);
    // Readable but empty answers clear the list without a notice; failures leave the one earlier
    // row in place and raise the notice.
    EXPECT_EQ(withdrawals.Rows().size(), c.untested_rows_cleared ? 0u : 1u);
    HideNotice();
    GameObject::Destroy(epin.object);
    GameObject::Destroy(withdrawals.object);
    bed.runtime.Step();
  }
}

TEST_F(ReportScreensTest, ActivationHistoryReadsABareArrayAndAnObjectAsAnEmptyList) {
  auto& parts = *MakeListScreen<ActivationHistory, ActivateHistoryItemList>(root(), "History");
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"([{"name":"a"}])"));
  parts.Show();
  bed.runtime.Step(2);
  ASSERT_EQ(parts.Rows().size(), 1u);
  // The row loaded above makes the clearing visible. The second answer has an "Items" key, and
  // still no row named x appears: Items is the record's own name for the root array and is not
  // looked up in an object.
  for (const char* answer : {"[]", R"({"Items":[{"name":"x"}]})"}) {
    SCOPED_TRACE(answer);
    parts.Hide();
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, answer));
    parts.Show();
    bed.runtime.Step(2);
    EXPECT_TRUE(parts.Rows().empty());
    EXPECT_FALSE(bed.NoticeShown());
  }
}

TEST_F(ReportScreensTest, OnlyTheNewestShowsAnswerIsAppliedAndAHiddenScreenDropsItsAnswer) {
  auto& parts = *MakeListScreen<Downline, DownlineItemList>(root(), "List");
  parts.Show();
  parts.Hide();
  parts.Show();
  ASSERT_EQ(bed.http.sent().size(), 2u);
  EXPECT_TRUE(bed.http.sent()[0].cancelled) << "the first run's transfer is dropped";
  // The answer is queued after both shows, so with the first transfer cancelled it can reach just
  // the second one.
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"l":[{"userID":"second"}]})"));
  bed.runtime.Step(2);
  ASSERT_EQ(parts.Rows().size(), 1u);
  EXPECT_EQ(parts.Cells(0)[1], "second");

  parts.Hide();
  parts.Show();
  parts.Hide();
  // Two late entries are set against one existing row: the unchanged count and text show that the
  // answer was not applied after Hide.
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"l":[{"userID":"late"},{"userID":"late"}]})"));
  bed.runtime.Step(3);
  EXPECT_EQ(parts.Rows().size(), 1u);
  EXPECT_EQ(parts.Cells(0)[1], "second");
}

TEST_F(ReportScreensTest, ARowTemplateWithoutItsRowClassRaisesTheNotice) {
  auto& parts = *MakeListScreen<LevelCount, LevelCountItemList>(root(), "List");
  // AddRow returns null when the copy has no row class to fill, although the copy itself has been
  // added to the container. The notice goes up even though the answer was good.
  GameObject::DestroyComponent(parts.rowTemplate->GetComponent<LevelCountItemList>());
  bed.runtime.Step();
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"m":[{"uid":"1"}]})"));
  parts.Show();
  bed.runtime.Step(2);
  EXPECT_TRUE(bed.NoticeShown());
}

TEST_F(ReportScreensTest, DirectMemberSearchIsACaseSensitiveSubstringOverEveryRow) {
  auto& parts = *MakeListScreen<DirectMember, DirectMemberItemList>(root(), "List");
  auto* search = GameObject::Create("Search", parts.object)->AddComponent<InputField>();
  parts.screen->searchText = search;
  bed.http.QueueAnswer(FakeHttpClient::Answer(
      200, R"({"m":[{"user_id":"LLab01"},{"user_id":"LLAB02"},{"user_id":"XXab03"}]})"));
  parts.Show();
  bed.runtime.Step(2);
  // The rows shown as "number:login id".
  auto shown = [&] {
    bed.runtime.Step();
    std::vector<std::string> out;
    // Cell 0 is the number and cell 2 the login id, with uid between them. Rows() leaves hidden
    // rows out, so the result lists just the visible ones.
    for (std::size_t i = 0; i < parts.Rows().size(); ++i) out.push_back(parts.Cells(i)[0] + ":" + parts.Cells(i)[2]);
    return out;
  };
  search->SetText("ab");
  parts.screen->OnSearch();
  EXPECT_EQ(shown(), (std::vector<std::string>{"1:LLab01", "3:XXab03"})) << "ab does not match AB";
  // Every text holds the empty part, so without its own rule an empty search would bring all three
  // rows back. The show count and the unchanged list prove that it does nothing.
  int shows = parts.shows;
  search->SetText("");
  parts.screen->OnSearch();
  EXPECT_EQ(parts.shows, shows) << "an empty search changes nothing";
  EXPECT_EQ(shown(), (std::vector<std::string>{"1:LLab01", "3:XXab03"}));
  search->SetText("LL");
  parts.screen->OnSearch();
  EXPECT_EQ(shown(), (std::vector<std::string>{"1:LLab01", "2:LLAB02"})) << "rows an earlier search hid come back";
}

TEST_F(ReportScreensTest, AThousandEntriesBecomeAThousandRows) {
  std::string answer = R"({"m":[)";
  // The comma goes before every entry but the first, which keeps the array valid JSON; the entries
  // run from M0 to M999.
  for (int i = 0; i < 1000; ++i) answer += (i ? "," : "") + std::string(R"({"userID":"M)") + std::to_string(i) + "\"}";
  answer += "]}";
  auto& parts = *MakeListScreen<LevelIncome, LevelIncomeitemList>(root(), "List");
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, answer));
  parts.Show();
  bed.runtime.Step(2);
  ASSERT_EQ(parts.Rows().size(), 1000u);
  EXPECT_EQ(parts.Cells(999)[0], "1000");
  EXPECT_EQ(parts.Cells(999)[1], "M999");
}

// A refused session token takes the member back to "Login", and the list shows nothing for it.
TEST_F(ReportScreensTest, ARefusedSessionTokenGoesBackToLoginInsteadOfTheNotice) {
  // Registered here so that the jump to "Login" has a scene to land in.
  bed.runtime.runtime().scenes().Register("Login", [](Scene&) { GameObject::Create("Login"); });
  auto& parts = *MakeListScreen<GameDetails, GameDetailItemList>(root(), "List");
  bed.http.QueueAnswer(FakeHttpClient::Answer(401, "The session token is unknown or expired"));
  parts.Show();
  bed.runtime.Step(3);
  EXPECT_EQ(bed.SceneName(), "Login");
  // 401 is handled apart from the other failing statuses: 404 and 500 raise the notice and keep
  // the rows, while this one clears the token and changes the scene.
  EXPECT_FALSE(SessionToken::Has());
  EXPECT_FALSE(bed.NoticeShown());
}

}  // namespace
}  // namespace ludo
