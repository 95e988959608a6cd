// The portal's account screens (profile, bank details and password, the password form, the wallet)
// as a member uses them, with answers scripted on the fake HTTP client.
#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"
#include "client/portal/income_wallet_summary.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "scenes/menus/menus_scene.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

constexpr const char* kBase = "http://accounts.test";

// Runs the real Menus scene against the fake HTTP client. Tests act through the helpers below,
// clicking, typing and reading by object path, then check both what was sent and what the screens
// show.
class AccountScreensTest : public ::testing::Test {
 protected:
  // Login state is static and outlives a single test, so it is set afresh here, before the scene
  // loads. The user name is LD7 while the internal id is left unset; the password test depends on
  // that when it expects an empty userid.
  AccountScreensTest() {
    UserData::username = "LD7";
    UserData::userId.reset();
    SessionToken::Set("token-7");
    RegisterMenusScene(bed_.runtime.runtime().scenes());
    bed_.Load("Menus");
    bed_.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"income":{}})"));  // the dashboard
    bed_.runtime.Step(2);
  }

  // Opens the side panel from the top bar only when it is not there yet, so tests can call this
  // repeatedly without caring whether the panel is open.
  void Show(const std::string& screen) {
    if (!GameObject::Find("Menus/SidePanel")) Click("TopBar/MenuButton");
    Click("SidePanel/Account/Items/" + screen);
  }
  // Queues an answer for one path, given without its query, and steps two frames so the screen can
  // handle it. Tests call it after the action that sends the request, which lets them inspect the
  // request while it is still unanswered.
  void Answer(const std::string& path, int status, const std::string& body) {
    bed_.http.QueueAnswerFor(kBase + path, FakeHttpClient::Answer(status, body));
    bed_.runtime.Step(2);
  }
  // Records a failure naming the path and returns null instead of stopping, because a fatal
  // assertion cannot be used in a function that returns a value. Callers therefore check for null
  // again.
  static GameObject* At(const std::string& path) {
    GameObject* object = GameObject::Find("Menus/" + path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  // The assertions here leave only this helper, not the calling test, which runs on after a failed
  // click. A click that the button itself reports as not taken also counts as a failure.
  static void Click(const std::string& path) {
    GameObject* object = At(path);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
  }
  static void Type(const std::string& path, const std::string& text) {
    if (GameObject* object = At(path)) object->GetComponent<InputField>()->SetText(text);
  }
  // Returns the text the field shows, so a hint such as "Enter Email" comes back just like a real
  // value.
  static std::string Field(const std::string& path) {
    GameObject* object = At(path);
    return object ? object->GetComponent<InputField>()->text() : "";
  }
  static std::string Label(const std::string& path) {
    GameObject* object = At(path);
    return object ? object->GetComponent<Text>()->text : "";
  }
  // Looks the panel up directly rather than through At, because a missing panel is a normal "not
  // shown" here and must not fail the test.
  static bool NoticeShown() {
    GameObject* panel = GameObject::Find("Menus/NoRecord/Panel");
    return panel && panel->activeInHierarchy();
  }
  // Toast texts in child order; the tests read back() as the newest. Earlier toasts are still
  // listed later in a test, so a count checks everything shown so far.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& toast : GameObject::Find("Menus/MessageManager/Toasts")->children()) {
      out.push_back(toast->GetChild(0)->GetComponent<Text>()->text);
    }
    return out;
  }
  // Requests sent to `path` (before any query), in order.
  std::vector<const FakeHttpClient::Sent*> SentTo(const std::string& path) {
    // The pointers lead into the client's own record of requests, so ask for a new list after
    // sending more.
    std::vector<const FakeHttpClient::Sent*> out;
    for (const auto& sent : bed_.http.sent()) {
      // Without a query, find gives npos and substr keeps the whole address, so both forms compare
      // equal to the plain path.
      if (sent.request.url.substr(0, sent.request.url.find('?')) == kBase + path) out.push_back(&sent);
    }
    return out;
  }

  AccountTestBed bed_;
};

TEST_F(AccountScreensTest, TheProfileFillsFromTheFirstEntryWithHintsForEmptyValues) {
  Show("Profile");
  // Showing the screen is enough to send the request; no button on it has been pressed.
  ASSERT_EQ(SentTo("/api/User/UserDetails").size(), 1u);
  EXPECT_EQ(SentTo("/api/User/UserDetails")[0]->request.url, std::string(kBase) + "/api/User/UserDetails?userid=LD7");
  Answer("/api/User/UserDetails", 200,
         R"([{"user_id":"LD7","sponser_id":"LD1","name":"Asha","email":"","mobile":"98","userimg":"img.png",
              "address":"1 Road"},{"user_id":"other","name":"Second"}])");
  EXPECT_EQ(Field("Screens/Profile/user_id"), "LD7");
  EXPECT_EQ(Field("Screens/Profile/name"), "Asha") << "the first entry";
  // The answer has an empty email and no dob at all: both cases end in a hint.
  EXPECT_EQ(Field("Screens/Profile/email"), "Enter Email");
  EXPECT_EQ(Field("Screens/Profile/dob"), "Enter DOB .. ");
  EXPECT_EQ(Field("Screens/Profile/packagename"), "Enter PackageName..");
  EXPECT_TRUE(At("Screens/Profile/user_id")->GetComponent<InputField>()->readOnly);

  // The update sends the stored values in their order, an edited one included, a hint never.
  Type("Screens/Profile/address", "2 Lake Road");
  Click("Screens/Profile/UpdateButton");
  auto updates = SentTo("/api/User/UpdateUserDetails");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]->request.url, std::string(kBase) + "/api/User/UpdateUserDetails?userid=LD7");
  // The email field displays its hint, yet the value goes out empty. The picture arrives as
  // userimg and leaves as profileImg, and the spaces in the address are form-encoded as plus
  // signs.
  EXPECT_EQ(updates[0]->request.body,
            "email=&aadharno=&mobile=98&name=Asha&dob=&panno=&address=2+Lake+Road&cityname=&districtname="
            "&statename=&pincode=&profileImg=img.png");
  EXPECT_EQ(AccountTestBed::Header(*updates[0], "Authorization"), "Bearer token-7");
  // The refusal comes with status 200, so only the body tells it from a success; its message is
  // shown either way.
  Answer("/api/User/UpdateUserDetails", 200, R"({"success":"false","message":"Enter your name"})");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Enter your name"}));
}

TEST_F(AccountScreensTest, AnEmptyProfileListChangesNothingAndAnUnreadableOneRaisesTheNotice) {
  Show("Profile");
  // Gives the screen a known name first, so the checks below can tell "left alone" from "never
  // filled".
  Answer("/api/User/UserDetails", 200, R"([{"name":"Asha"}])");
  // Leaving the profile and returning makes it load again, which each further answer in this test
  // needs.
  Show("Dashboard");
  Show("Profile");
  Answer("/api/User/UserDetails", 200, "[]");
  EXPECT_EQ(Field("Screens/Profile/name"), "Asha");
  EXPECT_FALSE(NoticeShown());
  // One answer has a good status but JSON that is cut off, the other has readable JSON under
  // status 500. Either fault alone must raise the notice, and the name in the 500 answer must not
  // reach the field.
  for (auto [status, body] : {std::pair{200, "{\"user_id\":1"}, std::pair{500, "[{\"name\":\"X\"}]"}}) {
    Show("Dashboard");
    Show("Profile");
    Answer("/api/User/UserDetails", status, body);
    EXPECT_TRUE(NoticeShown()) << body;
    EXPECT_EQ(Field("Screens/Profile/name"), "Asha") << body;
    // Dismisses the notice so the next round cannot pass on the one left from this round.
    Click("NoRecord/Panel/OkButton");
  }
}

TEST_F(AccountScreensTest, BankDetailsLoadOnShowAndSendOnlyWhenEveryFieldIsFilled) {
  Show("BankDetails");
  Answer("/api/User/bank_details", 200,
         R"({"AccountNumber":"1234567","HolderName":"Asha","IFSC":"SBIN0001234","BankName":"SB","BranchName":""})");
  EXPECT_EQ(Field("Screens/BankDetails/AccountNumber"), "1234567");
  EXPECT_EQ(Field("Screens/BankDetails/IFSC"), "SBIN0001234");
  // The loaded answer has an empty BranchName, so this click must send nothing although the other
  // four fields are filled.
  Click("Screens/BankDetails/BankButton");
  EXPECT_TRUE(SentTo("/api/User/UpdateBankDetails").empty()) << "the branch is empty";

  // Typed in another order, sent in the fixed one.
  Type("Screens/BankDetails/BranchName", "Lake Road");
  Type("Screens/BankDetails/HolderName", "Asha Rao");
  Click("Screens/BankDetails/BankButton");
  auto sent = SentTo("/api/User/UpdateBankDetails");
  ASSERT_EQ(sent.size(), 1u);
  // Account number, IFSC and bank still hold the loaded values; only the holder and the branch
  // were typed.
  EXPECT_EQ(sent[0]->request.body,
            "AccountNumber=1234567&HolderName=Asha+Rao&IFSC=SBIN0001234&BankName=SB&BranchName=Lake+Road");
  Answer("/api/User/UpdateBankDetails", 200, R"({"success":"true","message":"Bank details updated successfully"})");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Bank details updated successfully"}));

  // Shown and hidden several times, each button is bound once.
  for (int i = 0; i < 3; ++i) {
    Show("Wallet");
    Show("BankDetails");
  }
  Click("Screens/BankDetails/BankButton");
  // One request from before the loop and one from this single click. A handler added again on
  // every show would push the total above 2.
  EXPECT_EQ(SentTo("/api/User/UpdateBankDetails").size(), 2u);

  // A failed load raises the notice.
  Show("Wallet");
  Show("BankDetails");
  Answer("/api/User/bank_details", 404, "{}");
  EXPECT_TRUE(NoticeShown());
}

// Goes through a missing confirmation, one that differs in case, and a matching one; only the last
// may send a request.
TEST_F(AccountScreensTest, TheBankScreensPasswordChangeChecksItsFieldsAndShowsTheAnswer) {
  Show("BankDetails");
  const std::string path = "/api/AccountAPI/Update_Password";
  Type("Screens/BankDetails/OldPassword", "old pw");
  Type("Screens/BankDetails/NewPassword", "NewPass1");
  Click("Screens/BankDetails/PasswordButton");
  EXPECT_TRUE(SentTo(path).empty()) << "no confirmation";
  Type("Screens/BankDetails/ConfirmPassword", "newpass1");
  Click("Screens/BankDetails/PasswordButton");
  EXPECT_TRUE(SentTo(path).empty()) << "a confirmation that differs in letter case";
  // Exactly one toast after two refused clicks: the missing confirmation is refused silently, the
  // mismatch with a message.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Password Should be same"}));

  Type("Screens/BankDetails/ConfirmPassword", "NewPass1");
  Click("Screens/BankDetails/PasswordButton");
  auto sent = SentTo(path);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->request.url, std::string(kBase) + path) << "no password in the address";
  EXPECT_EQ(sent[0]->request.body, "userid=&oldpassword=old+pw&password=NewPass1")
      << "after a plain login there is no internal id: the server takes the member from the session";
  EXPECT_EQ(sent[0]->request.method, HttpMethod::kPost);
  EXPECT_EQ(AccountTestBed::Header(*sent[0], "Authorization"), "Bearer token-7");
  EXPECT_EQ(AccountTestBed::Header(*sent[0], "Cache-Control"), "no-cache");
  EXPECT_EQ(AccountTestBed::Header(*sent[0], "Content-Type"), "application/x-www-form-urlencoded");
  // The answer is plain text rather than JSON and is shown word for word.
  Answer(path, 200, "Sorry, the old password is wrong");
  EXPECT_EQ(Toasts().back(), "Sorry, the old password is wrong");
}

TEST_F(AccountScreensTest, ThePasswordFormNamesTheFirstMissingFieldAndShowsAnyAnswer) {
  Show("Password");
  struct Case {
    const char* id;
    const char* old_password;
    const char* new_password;
    const char* confirmation;
    const char* toast;
  };
  // Each of the first four cases leaves one field empty, in the form's order; the fifth fills them
  // all but differs in letter case.
  const Case cases[] = {
      {"", "a", "b", "b", "Enter Username"},        {"LD7", "", "b", "b", "Enter oldPassword"},
      {"LD7", "a", "", "b", "Enter newPassword"},   {"LD7", "a", "b", "", "Enter confirmPassword"},
      {"LD7", "a", "Bb", "bb", "Password Should be same"},
  };
  for (const Case& c : cases) {
    Type("Screens/Password/UserId", c.id);
    Type("Screens/Password/OldPassword", c.old_password);
    Type("Screens/Password/NewPassword", c.new_password);
    Type("Screens/Password/ConfirmPassword", c.confirmation);
    Click("Screens/Password/ChangeButton");
    EXPECT_EQ(Toasts().back(), c.toast);
  }
  EXPECT_TRUE(SentTo("/api/AccountAPI/Update_Password").empty());

  // Another member's id: the server's refusal is shown and the session stays.
  Type("Screens/Password/UserId", "LD9");
  // The last case left "a" as the old password and "bb" as the confirmation, so this one change
  // makes the form complete.
  Type("Screens/Password/NewPassword", "bb");
  Click("Screens/Password/ChangeButton");
  Answer("/api/AccountAPI/Update_Password", 401, "The session token belongs to another member");
  EXPECT_EQ(Toasts().back(), "The session token belongs to another member");
  EXPECT_EQ(bed_.SceneName(), "Menus");
  // The member's own id: a failed transfer shows its (empty) text.
  Type("Screens/Password/UserId", "LD7");
  Click("Screens/Password/ChangeButton");
  // Queued directly because Answer can only build a status with a body, not a broken transfer.
  bed_.http.QueueAnswerFor(std::string(kBase) + "/api/AccountAPI/Update_Password",
                           FakeHttpClient::TransferFailure("refused"));
  bed_.runtime.Step(2);
  // The previous toast was the refusal, so an empty last text proves that a new toast was added
  // even with nothing to say.
  EXPECT_EQ(Toasts().back(), "");
}

// Blanks around the number and a leading plus are accepted; a blank inside, a fraction, an
// exponent or a lone plus is not. 2147483647 is the largest 32-bit int, so the next number must be
// refused rather than wrap, and the twenty-digit one would overflow 64 bits too.
TEST(WalletAmountTest, OnlyAWholePositive32BitAmountIsUsable) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"500", 500},       {" 42 ", 42},         {"+7", 7},           {"2147483647", 2147483647},
      {"", std::nullopt}, {"0", std::nullopt},  {"-5", std::nullopt}, {"2147483648", std::nullopt},
      {"12.5", std::nullopt}, {"1e3", std::nullopt}, {"+", std::nullopt}, {"5 5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, amount] : cases) EXPECT_EQ(IncomeWalletSummary::AmountOf(text), amount) << text;
}

TEST_F(AccountScreensTest, TheWalletShowsItsFiguresAndTellsRefusalsFromFailures) {
  const std::string balance = "/api/BankTransferDetails/getwalletbalance";
  const std::string withdraw = "/api/BankTransferDetails/Withdral_click";
  Show("Wallet");
  Answer(balance, 200, R"({"balance":{"totalIncome":"750.00","netIncome":"550.00","totalWithdraw":"200.00"}})");
  EXPECT_EQ(Label("Screens/Wallet/TotalIncome"), "750.00");
  EXPECT_EQ(Label("Screens/Wallet/NetIncome"), "550.00");
  EXPECT_EQ(Label("Screens/Wallet/TotalWithdraw"), "200.00");

  // Empty, zero, negative and non-numeric amounts must all stop before a request is made.
  for (const char* amount : {"", "0", "-5", "abc"}) {
    Type("Screens/Wallet/Amount", amount);
    Click("Screens/Wallet/WithdrawButton");
  }
  EXPECT_TRUE(SentTo(withdraw).empty());

  Type("Screens/Wallet/Amount", "500");
  Click("Screens/Wallet/WithdrawButton");
  ASSERT_EQ(SentTo(withdraw).size(), 1u);
  // Here userid carries the login name LD7, unlike the password change, which sends the unset
  // internal id.
  EXPECT_EQ(SentTo(withdraw)[0]->request.body, "userid=LD7&requestAmt=500");
  Answer(withdraw, 200, "Sorry, your net balance of 550.00 is below the 500.00 you asked for");
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Sorry, your net balance of 550.00 is below the 500.00 you asked for"}));
  EXPECT_FALSE(NoticeShown());

  // "Sorry" is looked for first, even in a failed transfer; the word in lower case is no refusal.
  Click("Screens/Wallet/WithdrawButton");
  Answer(withdraw, 400, "Sorry, requestAmt must be a whole number of rupees");
  EXPECT_EQ(Toasts().size(), 2u);
  Click("Screens/Wallet/WithdrawButton");
  Answer(withdraw, 200, "sorry, not today");
  // Still two: the lower-case text is treated as a failure and raises the notice instead of adding
  // a toast.
  EXPECT_EQ(Toasts().size(), 2u);
  EXPECT_TRUE(NoticeShown());
  Click("NoRecord/Panel/OkButton");

  // Twice quickly: only the second answer is handled; an accepted one shows the new figures.
  Click("Screens/Wallet/WithdrawButton");
  Click("Screens/Wallet/WithdrawButton");
  // Three earlier withdrawals plus this pair. Index 3 is the first of the pair, which the second
  // click cancels.
  EXPECT_EQ(SentTo(withdraw).size(), 5u);
  EXPECT_TRUE(SentTo(withdraw)[3]->cancelled);
  // An accepted withdrawal answers with the same balance object as a load, so the labels change
  // without another balance request: 550 less 500 leaves 50, and 200 plus 500 makes 700.
  Answer(withdraw, 200, R"({"balance":{"totalIncome":"750.00","netIncome":"50.00","totalWithdraw":"700.00"}})");
  EXPECT_EQ(Label("Screens/Wallet/NetIncome"), "50.00");
  EXPECT_EQ(Label("Screens/Wallet/TotalWithdraw"), "700.00");
  EXPECT_FALSE(NoticeShown());

  // A balance answer without `balance` leaves the figures and raises the notice.
  Show("Dashboard");
  Show("Wallet");
  Answer(balance, 200, R"({"other":{}})");
  EXPECT_TRUE(NoticeShown());
  // The figure from the accepted withdrawal is still there, not blanked by the unusable answer.
  EXPECT_EQ(Label("Screens/Wallet/NetIncome"), "50.00");
}

}  // namespace
}  // namespace ludo
