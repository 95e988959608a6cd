// The scene "Menus" as a member uses it: the side menu, the screens it shows, and the dashboard's
// load, with answers scripted on the fake HTTP client.
#include "scenes/menus/menus_scene.h"

#include <gtest/gtest.h>

#include "client/account/session_refusal.h"
#include "client/account/testing/account_test_bed.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/fake/fake_url_opener.h"
#include "scenes/menus/portal_screens.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// Without the query string, so that it can serve both as the key for scripted answers and as a
// prefix when requests are counted.
constexpr const char* kDashboard = "http://accounts.test/api/Dashboard/Details";

// Splices the argument in as raw JSON, so it must already be a valid value, such as an object with
// its braces.
std::string Dashboard(const std::string& income) { return R"({"income":)" + income + "}"; }

// IDType is an extra member that the expected labels leave out. Amounts are strings, so a changed
// format such as 750 for 750.00 would be noticed.
const char* kIncome = R"({"LevelIncome":"750.00","WithdrawIncome":"200.00","NetIncome":"550.00",
  "TotalIncome":"750.00","TotalTeam":"4","TotalDirect":"2","hreferral":"http://league.test/join?sponsor=LD7",
  "UserID":"LD7","Username":"Asha Rao","Email":"a@b.org","Mobile":"98 0000","DOJ":"2026-12-01 10:00:00",
  "PackageName":"Starter","PackageAmount":"1000.00","DateofActivate":"2026-12-02","IDType":"x"})";

// Runs the real scene over a scripted HTTP client. A test opens the scene, which sends the
// dashboard request, then supplies the answer and steps the runtime before it looks at objects by
// path.
class MenusSceneTest : public ::testing::Test {
 protected:
  MenusSceneTest() {
    // Works on a copy of the installed services and replaces just the URL opener, so the rest of
    // what the test bed set up stays in use.
    Services services = Services::Get();
    services.urls = &urls_;
    Services::Install(services);
    UserData::username = "LD7";
    SessionToken::Set("token-7");
    RegisterMenusScene(bed_.runtime.runtime().scenes());
    bed_.runtime.runtime().scenes().Register("Login", [](Scene&) {
      MessageManager::CreateIn(*GameObject::Create("Login"));
    });
  }

  void Open() { bed_.Load("Menus"); }
  // Call this after the request has gone out. The steps let the queued answer arrive and be
  // applied before the test looks at the labels.
  void Answer(int status, const std::string& body) {
    bed_.http.QueueAnswerFor(kDashboard, FakeHttpClient::Answer(status, body));
    bed_.runtime.Step(2);
  }
  // A missing object also reads as empty text, but it records a failure first, so a check for an
  // empty label cannot pass on a wrong path.
  static std::string Label(const std::string& path) {
    GameObject* object = GameObject::Find("Menus/" + path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<Text>()->text : "";
  }
  // A failed ASSERT here leaves this helper, not the calling test, which carries on with its next
  // line.
  static void Click(const std::string& path) {
    GameObject* object = GameObject::Find("Menus/" + path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
  }
  // False for a missing object as well as a hidden one, and an active object under a hidden parent
  // counts as hidden.
  static bool Shown(const std::string& path) {
    GameObject* object = GameObject::Find("Menus/" + path);
    return object && object->activeInHierarchy();
  }
  // Matches by prefix because the sent URL continues with ?userid=. Cancelled requests stay in the
  // list and are counted too.
  int DashboardRequests() const {
    int n = 0;
    for (const auto& sent : bed_.http.sent()) n += sent.request.url.starts_with(kDashboard);
    return n;
  }

  // Declared before the bed, so it is destroyed after it and the installed pointer stays valid
  // while the bed shuts down.
  FakeUrlOpener urls_;
  AccountTestBed bed_;
};

TEST_F(MenusSceneTest, OpensOnTheDashboardFilledExactlyAsTheServerSentIt) {
  Open();
  ASSERT_EQ(DashboardRequests(), 1);
  const auto& sent = *bed_.http.LastSent();
  EXPECT_EQ(sent.request.url, std::string(kDashboard) + "?userid=LD7");
  EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
  EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"), "Bearer token-7");

  Answer(200, Dashboard(kIncome));
  // Each name is both a member of the answer and a label's object name; the loop also checks that
  // a caption with text stands beside it.
  const std::pair<const char*, const char*> values[] = {
      {"UserID", "LD7"},         {"Username", "Asha Rao"},         {"Email", "a@b.org"},
      {"Mobile", "98 0000"},     {"DOJ", "2026-12-01 10:00:00"},   {"PackageName", "Starter"},
      {"PackageAmount", "1000.00"}, {"DateofActivate", "2026-12-02"}, {"LevelIncome", "750.00"},
      {"WithdrawIncome", "200.00"}, {"NetIncome", "550.00"},        {"TotalIncome", "750.00"},
      {"TotalTeam", "4"},        {"TotalDirect", "2"},             {"hreferral", "http://league.test/join?sponsor=LD7"},
  };
  for (const auto& [name, value] : values) {
    EXPECT_EQ(Label(std::string("Screens/Dashboard/") + name), value) << name;
    EXPECT_FALSE(Label(std::string("Screens/Dashboard/") + name + "Caption").empty()) << name;
  }
  EXPECT_FALSE(Shown("NoRecord/Panel"));

  Click("Screens/Dashboard/ReferralButton");
  EXPECT_EQ(urls_.opened(), (std::vector<std::string>{"http://league.test/join?sponsor=LD7"}));
}

TEST_F(MenusSceneTest, FailedOrUnreadableDashboardAnswersRaiseTheNoticeAndChangeNothing) {
  struct Case {
    int status;
    const char* body;
  };
  // The 404 carries a readable income with UserID X, so a load that ignored the status would fill
  // the label and fail the check. The 200 cases cover a body that is not JSON, one without income,
  // and an empty one.
  for (const Case& c : {Case{404, "{\"income\":{\"UserID\":\"X\"}}"}, Case{500, ""}, Case{200, "<html>"},
                        Case{200, "{\"other\":1}"}, Case{200, ""}}) {
    // A new bed for each case, so a notice or label left by the previous answer cannot satisfy the
    // checks.
    AccountTestBed bed;
    UserData::username = "LD7";
    RegisterMenusScene(bed.runtime.runtime().scenes());
    bed.Load("Menus");
    bed.http.QueueAnswerFor(kDashboard, FakeHttpClient::Answer(c.status, c.body));
    bed.runtime.Step(2);
    EXPECT_TRUE(Shown("NoRecord/Panel")) << c.status << " " << c.body;
    EXPECT_EQ(Label("Screens/Dashboard/UserID"), "") << c.body;
    // Before any load succeeded the referral button does nothing.
    Click("Screens/Dashboard/ReferralButton");
    EXPECT_TRUE(urls_.opened().empty());
  }
  // A transfer that never completed does the same.
  Open();
  // There is no HTTP status at all here, unlike the cases above, so this takes the transport error
  // path.
  bed_.http.QueueAnswerFor(kDashboard, FakeHttpClient::TransferFailure("refused"));
  bed_.runtime.Step(2);
  EXPECT_TRUE(Shown("NoRecord/Panel"));

  // The notice's button hides it and flips the side menu.
  Click("NoRecord/Panel/OkButton");
  EXPECT_FALSE(Shown("NoRecord/Panel"));
  // The side menu was closed when the notice came up, so flipping it opens it.
  EXPECT_TRUE(Shown("SidePanel"));
}

TEST_F(MenusSceneTest, AMissingMemberLeavesItsLabelEmptyAndOnlyTheNewestLoadApplies) {
  Open();
  Answer(200, Dashboard(R"({"UserID":"LD7","NetIncome":"1.00"})"));
  EXPECT_EQ(Label("Screens/Dashboard/Email"), "");
  EXPECT_EQ(Label("Screens/Dashboard/NetIncome"), "1.00");
  EXPECT_FALSE(Shown("NoRecord/Panel"));

  // Away and back twice before any answer: the earlier requests are dropped.
  for (const char* screen : {"Profile", "Dashboard", "Profile", "Dashboard"}) {
    Click("TopBar/MenuButton");
    Click(std::string("SidePanel/Account/Items/") + screen);
  }
  // One request from opening plus one for each of the two returns to the dashboard; the visits to
  // Profile do not match the counted URL.
  EXPECT_EQ(DashboardRequests(), 3);
  bed_.http.QueueAnswer(FakeHttpClient::Answer(200, Dashboard(R"({"NetIncome":"second"})")));
  bed_.runtime.Step(3);
  EXPECT_EQ(Label("Screens/Dashboard/NetIncome"), "second");
  // Entry 0 is the opening load, already answered. Entry 1 is the first request sent while
  // switching screens, and it was still waiting when its screen was left.
  EXPECT_EQ(bed_.http.sent()[1].cancelled, true);
}

TEST_F(MenusSceneTest, EverySideMenuEntryShowsItsScreenAloneAndClosesTheMenu) {
  Open();
  for (const PortalScreen& screen : PortalScreens()) {
    Click("TopBar/MenuButton");
    ASSERT_TRUE(Shown("SidePanel"));
    const std::string entry = std::string("SidePanel/") + screen.group + "/Items/" + screen.name;
    // The header is clicked just when the entry is not visible, so a group that is already
    // unfolded is left alone.
    if (!Shown(entry)) Click(std::string("SidePanel/") + screen.group + "/Header");
    Click(entry);
    EXPECT_FALSE(Shown("SidePanel")) << screen.name;
    for (const PortalScreen& other : PortalScreens()) {
      // Both loops walk the same static table, so equal addresses mean the same entry. With 18
      // screens this makes 324 checks, one shown screen per round.
      EXPECT_EQ(Shown(std::string("Screens/") + other.name), &other == &screen) << screen.name << " " << other.name;
    }
    EXPECT_EQ(Label(std::string("Screens/") + screen.name + "/Title"), screen.caption);
  }
  Click("TopBar/LobbyButton");
  // The scene change is checked after a step, not straight after the click.
  bed_.runtime.Step();
  EXPECT_EQ(bed_.SceneName(), "Lobby");
}

TEST_F(MenusSceneTest, ARefusedSessionTokenGoesBackToLoginWithItsToast) {
  Open();
  Answer(401, "The session token is unknown or expired");
  EXPECT_EQ(bed_.SceneName(), "Login");
  // The token must be gone as well, which the second half of this test relies on.
  EXPECT_FALSE(SessionToken::Has());
  bed_.runtime.Step();
  std::vector<std::string> toasts;
  // The text sits in the first child of each toast. Comparing the whole list also proves that the
  // message was shown once, not twice.
  for (const auto& toast : GameObject::Find("Login/MessageManager/Toasts")->children()) {
    toasts.push_back(toast->GetChild(0)->GetComponent<Text>()->text);
  }
  EXPECT_EQ(toasts, (std::vector<std::string>{kSessionEnded}));

  // Without a session a 401 is an ordinary failed load.
  Open();
  // The first half cleared the token, so the same status now leaves the member in the portal with
  // the notice showing.
  Answer(401, "Missing Authorization: Bearer token");
  EXPECT_EQ(bed_.SceneName(), "Menus");
  EXPECT_TRUE(Shown("NoRecord/Panel"));
}

}  // namespace
}  // namespace ludo
