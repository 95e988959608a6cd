// Pin generation, ID activation and the help desk's posting against a scripted server.
#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"
#include "client/portal/activate_id.h"
#include "client/portal/generate_pin.h"
#include "client/portal/help_desk.h"
#include "client/portal/testing/list_screen_parts.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "platform/fake/fake_url_opener.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// Fixture for the pin tests. It builds a GeneratePin screen under "Screen" with a balance label, a
// count field and a button, all wired while the object is inactive. Each test then picks the
// balance answer that the first show receives.
struct PinsTest : ::testing::Test {
  AccountTestBed bed;
  GameObject* object = nullptr;
  GeneratePin* screen = nullptr;
  Text* balance = nullptr;
  InputField* count = nullptr;
  Button* generate = nullptr;

  void SetUp() override {
    UserData::username = "LL100001";
    object = GameObject::Create("Pins", GameObject::Find("Screen"));
    // The object stays inactive while its parts are wired, so the screen is first enabled in
    // ShowWithBalance, with its label, field and button in place.
    object->SetActive(false);
    screen = object->AddComponent<GeneratePin>();
    screen->netIncomeText = balance = GameObject::Create("Balance", object)->AddComponent<Text>();
    balance->text = "earlier";
    screen->noOfPinText = count = GameObject::Create("Count", object)->AddComponent<InputField>();
    screen->generateButton = generate = GameObject::Create("Generate", object)->AddComponent<Button>();
    screen->planId = 2;
  }
  // The answer is queued before the object is activated, because showing the screen is what sends
  // the balance request. A caller that wants another load must hide the object first: activating
  // an active one starts nothing.
  void ShowWithBalance(const HttpResponse& answer) {
    bed.http.QueueAnswerFor("http://accounts.test/api/Funds/BindEwelate", answer);
    object->SetActive(true);
    bed.runtime.Step(2);
  }
};

TEST_F(PinsTest, TheBalanceLoadsOnEveryShowAndAFailureKeepsTheLabel) {
  ShowWithBalance(FakeHttpClient::Answer(200, R"({"netbalance":"1,250.50"})"));
  EXPECT_EQ(bed.http.LastSent()->request.url, "http://accounts.test/api/Funds/BindEwelate?userid=LL100001");
  EXPECT_EQ(balance->text, "1,250.50") << "exactly as received";
  EXPECT_FALSE(bed.NoticeShown());
  // Three ways to fail: no transfer at all, an error status, and a 200 whose body cannot be read.
  // Each must raise the notice and leave the last good balance in the label.
  for (const HttpResponse& failure : {FakeHttpClient::TransferFailure("refused"), FakeHttpClient::Answer(500, "{}"),
                                      FakeHttpClient::Answer(200, "not json")}) {
    object->SetActive(false);
    // Closes the notice raised by the round before, so that NoticeShown() below answers for this
    // failure alone.
    GameObject::Find("Screen")->FindChild("NoRecord/Panel")->SetActive(false);
    ShowWithBalance(failure);
    EXPECT_TRUE(bed.NoticeShown());
    EXPECT_EQ(balance->text, "1,250.50");
  }
}

TEST_F(PinsTest, GenerateSendsTheCountAsTypedAndToastsTheReplysMessage) {
  ShowWithBalance(FakeHttpClient::Answer(200, R"({"netbalance":"900.00"})"));
  // The balance load has already been sent, so the empty press is measured against this count and
  // not against zero.
  std::size_t before = bed.http.sent().size();
  generate->Click();
  bed.runtime.Step(2);
  EXPECT_EQ(bed.http.sent().size(), before) << "an empty count sends nothing";
  EXPECT_TRUE(bed.Toasts().empty());

  struct Case {
    const char* typed;
    HttpResponse reply;
    const char* toast;
  };
  // A reply that reads as a record toasts its msg whether the status is 200 or 400, and a record
  // without msg toasts an empty text. An empty body, a plain-text 500 and a failed transfer all
  // give "Error in API".
  const Case cases[] = {
      {"3", FakeHttpClient::Answer(200, R"({"msg":"3 pins generated","netbalance":"0.00"})"), "3 pins generated"},
      {"-1", FakeHttpClient::Answer(400, R"({"msg":"Sorry, the number of pins should be a whole number"})"),
       "Sorry, the number of pins should be a whole number"},
      {"abc", FakeHttpClient::Answer(200, R"({"netbalance":"1"})"), ""},
      {"2", FakeHttpClient::Answer(200, ""), "Error in API"},
      {"2", FakeHttpClient::Answer(500, "Internal error"), "Error in API"},
      {"2", FakeHttpClient::TransferFailure("refused"), "Error in API"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    count->SetText(c.typed);
    bed.http.QueueAnswerFor("http://accounts.test/api/Funds/CalculateAmountByPin", c.reply);
    generate->Click();
    bed.runtime.Step(2);
    const auto& sent = *bed.http.LastSent();
    EXPECT_EQ(sent.request.method, HttpMethod::kPost);
    // The count goes out exactly as typed, with no check that it is a number: "abc" is posted as
    // noofpin "abc" with planid "2", the plan set in SetUp. Judging the count is left to the
    // server.
    EXPECT_EQ(sent.request.body, FormEncode({{"noofpin", c.typed}, {"planid", "2"}}));
    EXPECT_EQ(AccountTestBed::Header(sent, "Cache-Control"), "no-cache");
    EXPECT_EQ(AccountTestBed::Header(sent, "Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
    // Stops the test here if there is no toast, since back() on an empty vector is undefined.
    ASSERT_FALSE(bed.Toasts().empty());
    EXPECT_EQ(bed.Toasts().back(), c.toast);
  }
  // The first reply carried a netbalance of "0.00", so a label still at "900.00" shows that the
  // replies' balances are ignored too.
  EXPECT_EQ(balance->text, "900.00") << "generation does not reload the balance";
  EXPECT_EQ(count->text(), "2") << "nor clear the count";
}

// Both presses come before the first Step and a single toast follows, so the earlier press
// produces none of its own. The second half hides the screen while a request is waiting and
// expects its reply to be dropped.
TEST_F(PinsTest, OnlyTheSecondOfTwoQuickPressesIsShownAndHidingDropsTheReply) {
  ShowWithBalance(FakeHttpClient::Answer(200, R"({"netbalance":"900.00"})"));
  count->SetText("1");
  generate->Click();
  generate->Click();
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"msg":"second"})"));
  bed.runtime.Step(2);
  EXPECT_EQ(bed.Toasts(), std::vector<std::string>{"second"});

  generate->Click();
  object->SetActive(false);
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"msg":"late"})"));
  bed.runtime.Step(2);
  // Still the one toast from the first half: "late" was answered after the screen was hidden.
  EXPECT_EQ(bed.Toasts().size(), 1u);
  generate->Click();
  EXPECT_EQ(bed.http.Outstanding(), 0) << "a hidden screen's button does nothing";
}

TEST_F(PinsTest, ARefusedSessionTokenOnGenerationGoesBackToLoginWithoutTheApiErrorToast) {
  ShowWithBalance(FakeHttpClient::Answer(200, R"({"netbalance":"900.00"})"));
  // Gives the return to "Login" a scene to load; a bare object is enough, as just the scene's name
  // is checked.
  bed.runtime.runtime().scenes().Register("Login", [](Scene&) { GameObject::Create("Login"); });
  // A token has to be present before the 401, or Has() being false at the end would prove nothing
  // about the refusal clearing it.
  SessionToken::Set("expired-token");
  count->SetText("1");
  bed.http.QueueAnswer(FakeHttpClient::Answer(401, "The session token is unknown or expired"));
  generate->Click();
  bed.runtime.Step(3);
  EXPECT_EQ(bed.SceneName(), "Login");
  EXPECT_FALSE(SessionToken::Has());
}

TEST(ActivateIdTest, ProceedOpensThePaymentPageOnlyWhileShown) {
  AccountTestBed bed;
  FakeUrlOpener opener;
  // Copies the installed services and swaps just the URL opener, so the test bed's other services
  // stay in place.
  Services services = Services::Get();
  services.urls = &opener;
  Services::Install(services);
  bed.settings.activationPaymentUrl = "https://pay.test/order?plan=activation";
  GameObject* object = GameObject::Create("Activate", GameObject::Find("Screen"));
  object->SetActive(false);
  auto* screen = object->AddComponent<ActivateID>();
  screen->proceedButton = GameObject::Create("Proceed", object)->AddComponent<Button>();
  object->SetActive(true);
  screen->proceedButton->Click();
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://pay.test/order?plan=activation"});
  EXPECT_TRUE(bed.http.sent().empty());

  // The address changes while the screen stays shown, so the press must read the setting at that
  // moment. A copy kept from the show would open the payment page a second time.
  bed.settings.activationPaymentUrl = "file:///etc/passwd";
  screen->proceedButton->Click();
  EXPECT_EQ(opener.opened().size(), 1u) << "only web addresses open";
  object->SetActive(false);
  // This address would open, so a count still at 1 can only come from the screen being hidden.
  // Showing and hiding it once more checks that the later show leaves no live binding behind.
  bed.settings.activationPaymentUrl = "https://pay.test/again";
  object->SetActive(true);
  object->SetActive(false);
  screen->proceedButton->Click();
  EXPECT_EQ(opener.opened().size(), 1u);
}

// Covers what the help desk sends on submit and what it does with the answer. The history is
// loaded once by the show, with an empty list, so that later requests can be counted against it.
TEST(HelpDeskPostTest, SubmitPostsTheQueryAndToastsTheAnswerAsReceived) {
  AccountTestBed bed;
  UserData::username = "LL100001";
  auto& parts = *testing::MakeListScreen<HelpDesk, HelpDeskItem>(GameObject::Find("Screen"), "Help");
  auto* query = GameObject::Create("Query", parts.object)->AddComponent<InputField>();
  auto* submit = GameObject::Create("Submit", parts.object)->AddComponent<Button>();
  auto* image = GameObject::Create("Image", parts.object)->AddComponent<Button>();
  parts.screen->queryBoxText = query;
  parts.screen->submitButton = submit;
  parts.screen->uploadImageButton = image;
  bed.http.QueueAnswerFor("http://accounts.test/api/HelpDesk/helpDesk", FakeHttpClient::Answer(200, R"({"model":[]})"));
  parts.Show();
  bed.runtime.Step(2);
  // Requests made by showing the screen; the counts below are relative to this.
  std::size_t loads = bed.http.sent().size();
  image->Click();
  bed.runtime.Step(2);
  EXPECT_EQ(bed.http.sent().size(), loads) << "the image button sends nothing";

  struct Case {
    std::string query;
    HttpResponse answer;
    std::string toast;
  };
  // The toast is the answer's body itself, not a msg field, for a 400 as well as a 200; a failed
  // transfer toasts an empty text. The first query holds spaces, "+", "=" and "?", which must
  // survive form encoding. An empty query is still posted, unlike an empty pin count.
  const Case cases[] = {
      {"My pin + bonus = ?", FakeHttpClient::Answer(200, "Your query was received"), "Your query was received"},
      {"", FakeHttpClient::Answer(400, "Sorry, the query is empty"), "Sorry, the query is empty"},
      {"x", FakeHttpClient::TransferFailure("refused"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    query->SetText(c.query);
    bed.http.QueueAnswerFor("http://accounts.test/api/HelpDesk/HelpDeskPost", c.answer);
    submit->Click();
    bed.runtime.Step(2);
    const auto& sent = *bed.http.LastSent();
    // file_name is sent empty, and uid is the account id set at the top of the test.
    EXPECT_EQ(sent.request.body, FormEncode({{"query", c.query}, {"file_name", ""}, {"uid", "LL100001"}}));
    EXPECT_EQ(bed.Toasts().back(), c.toast);
    EXPECT_EQ(query->text(), c.query) << "the box keeps its text";
  }
  // Three cases give three posts and nothing else, hence loads + 3.
  EXPECT_EQ(bed.http.sent().size(), loads + 3) << "the history is not reloaded after a post";
}

}  // namespace
}  // namespace ludo
