// The member portal as a member uses it: ludo-client in a window under Xvfb, driven through the
// portal's screens against the real account server with the demo league; what the screens show is
// checked against what the server answers the same member, what they send is read back from the
// server, and each screen's screenshot is checked for its own layout.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/account_server_process.h"
#include "tests/support/child_process.h"
#include "tests/support/client_run.h"
#include "tests/support/http_exchange.h"

namespace ludo {
namespace {

using nlohmann::json;
using testing::AccountServerProcess;
using testing::DarkShare;
using testing::Near;
using testing::PixelAt;
using testing::Rgb;

// The main test reads the member's figures from the server through Api, writes them as
// expectations into one client script, runs ludo-client once with it, and then asks the server
// again what was stored. The whole script is composed before the client starts, so the figures
// after the withdrawal are computed in the test and not read. Screenshots taken along the way are
// examined last, by sampling colours at fractions of the image's width and height.
constexpr Rgb kTopBar{24, 32, 64}, kPanel{245, 240, 230}, kWhite{255, 255, 255}, kGreen{46, 125, 50},
    kReadOnly{230, 228, 222};

// The account server's API as the test reads it, with the member's own session.
class Api {
 public:
  // Until Login succeeds the requests carry only the secret, since token_ starts empty.
  Api(std::string base, std::string secret) : base_(std::move(base)), secret_(std::move(secret)) {}

  // A request that gets no answer marks the test as failed but still returns a default response,
  // so callers go on to parse whatever body that has. EXPECT is used because the fatal ASSERT
  // macros work only in functions returning void.
  HttpResponse Send(HttpMethod method, const std::string& target, const std::string& form = {}) {
    HttpRequest request{method, base_ + target, {{"SecretKey", secret_}}, form, {}};
    if (!token_.empty()) request.headers.push_back({"Authorization", "Bearer " + token_});
    // Set for every POST, even one with an empty form, such as the login, which passes its values
    // in the query.
    if (method == HttpMethod::kPost) request.content_type = "application/x-www-form-urlencoded";
    std::optional<HttpResponse> answer = testing::Exchange(std::move(request));
    EXPECT_TRUE(answer) << "no answer to " << target;
    return answer.value_or(HttpResponse{});
  }
  // The old token is dropped first, so the login goes out without it and a refused login leaves no
  // session behind. The id and password enter the query as they are, so they must be values that
  // need no percent-encoding.
  bool Login(const std::string& id, const std::string& password) {
    token_.clear();
    // With these arguments the parser returns a discarded value for unreadable text instead of
    // throwing, and is_object() is false for it.
    json answer = json::parse(Send(HttpMethod::kPost, "/api/AccountAPI?userid=" + id + "&password=" + password).body,
                              nullptr, false);
    // The server sends success as the string "true"; a JSON boolean would make value() throw.
    if (!answer.is_object() || answer.value("success", "") != "true") return false;
    token_ = answer.value("token", "");
    return true;
  }
  // An unreadable body comes back as a discarded value, and indexing that throws, which ends the
  // test as a failure.
  json Get(const std::string& target) { return json::parse(Send(HttpMethod::kGet, target).body, nullptr, false); }

 private:
  std::string base_, secret_, token_;
};

// Computed amounts are compared with the server's as text, so both need two decimals: 1300 must
// become "1300.00".
std::string Money(double rupees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", rupees);
  return text;
}

// Each test gets its own server and folder, so changing the password or the balance in one cannot
// affect another.
struct PortalTest : ::testing::Test {
  std::string folder = testing::MakeTempFolder("ludo-portal-test");
  AccountServerProcess server{AccountServerProcess::League::kDemo};
  std::string member, password;
  ~PortalTest() override { testing::RemoveOrKeep(folder); }

  // A fatal failure here keeps the test body from running with empty credentials.
  void SetUp() override {
    ASSERT_TRUE(server.ok()) << server.error();
    member = server.Credential("member_id");
    password = server.Credential("member_password");
    ASSERT_FALSE(member.empty());
  }
  // The client gets the same server that Api reads, which is why each can check what the other
  // wrote.
  testing::ClientRunResult Run(const std::string& script, bool window) {
    return testing::RunClient(script, {server.BaseUrl(), server.folder() + "/secret", folder, window, 120});
  }
  // Ends in the Menus scene, where Choose can be used. It reads member and password, so it is
  // valid only after SetUp.
  std::string LogInAndOpenThePortal() const {
    return "wait-scene Login 6\ntype Login/LoginPanel/UserId " + member + "\ntype Login/LoginPanel/Password " +
           password + "\nclick Login/LoginPanel/LoginButton\nwait-scene Lobby 10\nclick Lobby/PortalButton\n"
           "wait-scene Menus 5\n";
  }
  // Two calls in a row, such as Choose("Dashboard") + Choose("Profile"), leave a screen and return
  // to it, so that its data is shown afresh.
  static std::string Choose(const std::string& screen) {
    return "click Menus/TopBar/MenuButton\nclick Menus/SidePanel/Account/Items/" + screen + "\n";
  }
  std::string Shot(const std::string& name) const { return folder + "/" + name + ".png"; }
};

// What every portal screenshot shares: the top bar, and the screen's heading drawn on the panel.
void ExpectPortalFrame(const RgbaImage& image, const std::string& name) {
  ASSERT_FALSE(image.empty()) << name;
  // PixelAt takes the position across and then down, while DarkShare below takes top, bottom, left
  // and right.
  EXPECT_TRUE(Near(PixelAt(image, 0.5f, 0.01f), kTopBar)) << name;
  EXPECT_TRUE(Near(PixelAt(image, 0.02f, 0.5f), kPanel)) << name;
  EXPECT_GT(DarkShare(image, 0.095f, 0.14f, 0.2f, 0.8f), 0.05) << name << ": its heading";
}

// All steps share one client session, so their order counts: the profile and bank edits come
// first, the password change follows, and the wallet is then used without a new login.
TEST_F(PortalTest, EveryScreenShowsTheServersDataAndWhatItSendsIsStored) {
  Api api(server.BaseUrl(), server.secret());
  ASSERT_TRUE(api.Login(member, password));
  const json income = api.Get("/api/Dashboard/Details?userid=" + member)["income"];
  const json profile = api.Get("/api/User/UserDetails?userid=" + member)[0];
  const json balance = api.Get("/api/BankTransferDetails/getwalletbalance?userid=" + member)["balance"];
  // A key missing from an answer reads as null here, so this check stops the test before the
  // strings are taken out.
  ASSERT_TRUE(income.is_object() && profile.is_object() && balance.is_object());
  // Amounts arrive as text. They are converted only for the sums; the original strings serve where
  // the screen must show them unchanged.
  const double net = std::stod(balance["netIncome"].get<std::string>());
  const double withdrawn = std::stod(balance["totalWithdraw"].get<std::string>());
  ASSERT_GT(net, 200) << "the demo member has income to withdraw";
  // A refused withdrawal changes nothing; its wording is the server's.
  const std::string refusal = api.Send(HttpMethod::kPost, "/api/BankTransferDetails/Withdral_click",
                                       "userid=" + member + "&requestAmt=99999999").body;
  // The whole body becomes the toast text expected later, so it has to be the refusal and not some
  // other answer.
  ASSERT_NE(refusal.find("Sorry"), std::string::npos) << refusal;

  std::string script = LogInAndOpenThePortal();
  script += "wait-text Menus/Screens/Dashboard/UserID " + member + "\n";
  for (const char* key : {"Username", "Email", "Mobile", "DOJ", "PackageName", "PackageAmount", "DateofActivate",
                          "LevelIncome", "WithdrawIncome", "NetIncome", "TotalIncome", "TotalTeam", "TotalDirect",
                          "hreferral"}) {
    // One key serves as both the server's field and the name of the text on the screen, so the two
    // must stay the same.
    script += "expect-text Menus/Screens/Dashboard/" + std::string(key) + " " + income[key].get<std::string>() + "\n";
  }
  script += "screenshot " + Shot("dashboard") + "\n";

  // The profile: every field as stored, or its hint when empty; an update, read back after the
  // screen is shown again.
  script += Choose("Profile") + "wait-text Menus/Screens/Profile/user_id " + member + "\n";
  const std::pair<const char*, const char*> hints[] = {
      {"sponser_id", "Enter SponserId.."}, {"packagename", "Enter PackageName.."},
      {"packageamount", "Enter Package Amount.."}, {"name", "Enter Name .. "}, {"email", "Enter Email"},
      {"mobile", "Enter Mobile Number"}, {"aadharno", "Enter Adhar Number"}, {"dob", "Enter DOB .. "},
      {"panno", "Enter PAN Id .. "}, {"address", "Enter Address.. "}, {"cityname", "Enter City.. "},
      {"districtname", "Enter District .. "}, {"statename", "Enter State .. "}, {"pincode", "Enter PinCode .. "}};
  for (const auto& [key, hint] : hints) {
    const std::string value = profile[key].get<std::string>();
    // With an empty panno the step reads "expect-text Menus/Screens/Profile/panno Enter PAN Id ..
    // "; otherwise it ends in the stored value.
    script += "expect-text Menus/Screens/Profile/" + std::string(key) + " " + (value.empty() ? hint : value) + "\n";
  }
  script += "screenshot " + Shot("profile") + "\n";
  script += "type Menus/Screens/Profile/address 12 Lake Road\ntype Menus/Screens/Profile/cityname Pune\n"
            "type Menus/Screens/Profile/pincode 411001\nclick Menus/Screens/Profile/UpdateButton\n"
            "wait-text Menus/MessageManager/Toasts/Toast/Text Profile updated successfully\nadvance 3.2\n";
  // Only the first field is waited for; once it shows the new value, the others are expected at
  // once.
  script += Choose("Dashboard") + Choose("Profile") + "wait-text Menus/Screens/Profile/address 12 Lake Road\n"
            "expect-text Menus/Screens/Profile/cityname Pune\nexpect-text Menus/Screens/Profile/pincode 411001\n";

  // Bank details, stored and read back; then the password change of the same screen.
  script += Choose("BankDetails") + "advance 0.5\n";
  // These pairs are typed, expected on the screen and compared with the stored details, so each
  // name is both a field on the screen and a key in the answer.
  const std::pair<const char*, const char*> bank[] = {{"AccountNumber", "123456789012"}, {"HolderName", "Asha Demo"},
                                                      {"IFSC", "SBIN0001234"}, {"BankName", "State Bank"},
                                                      {"BranchName", "Lake Road"}};
  for (const auto& [key, value] : bank) script += "type Menus/Screens/BankDetails/" + std::string(key) + " " + value + "\n";
  script += "click Menus/Screens/BankDetails/BankButton\n"
            "wait-text Menus/MessageManager/Toasts/Toast/Text Bank details updated successfully\nadvance 3.2\n";
  script += Choose("Wallet") + Choose("BankDetails") + "wait-text Menus/Screens/BankDetails/AccountNumber 123456789012\n";
  for (const auto& [key, value] : bank) script += "expect-text Menus/Screens/BankDetails/" + std::string(key) + " " + value + "\n";
  // The screenshot comes before the click, so it shows the filled form, including the account
  // number sought in it later.
  script += "type Menus/Screens/BankDetails/OldPassword " + password +
            "\ntype Menus/Screens/BankDetails/NewPassword NewSecret77\n"
            "type Menus/Screens/BankDetails/ConfirmPassword NewSecret77\n"
            "screenshot " + Shot("bank") + "\nclick Menus/Screens/BankDetails/PasswordButton\n"
            "wait-text Menus/MessageManager/Toasts/Toast/Text Password changed successfully\nadvance 3.2\n";

  // The wallet: its figures; a refused withdrawal with the server's words, then an accepted one
  // whose new figures the screen shows.
  script += Choose("Wallet") + "wait-text Menus/Screens/Wallet/NetIncome " + balance["netIncome"].get<std::string>() +
            "\nexpect-text Menus/Screens/Wallet/TotalIncome " + balance["totalIncome"].get<std::string>() +
            "\nexpect-text Menus/Screens/Wallet/TotalWithdraw " + balance["totalWithdraw"].get<std::string>() + "\n";
  script += "screenshot " + Shot("wallet") + "\n";
  // The unchanged NetIncome after the toast shows that the refusal took nothing from the balance.
  script += "type Menus/Screens/Wallet/Amount 99999999\nclick Menus/Screens/Wallet/WithdrawButton\n"
            "wait-text Menus/MessageManager/Toasts/Toast/Text " + refusal + "\nadvance 3.2\n"
            "expect-text Menus/Screens/Wallet/NetIncome " + balance["netIncome"].get<std::string>() + "\n";
  // The wait is on the new figure itself. With a net of 1000 and 50 withdrawn before, the screen
  // must come to show 800.00 and 250.00.
  script += "type Menus/Screens/Wallet/Amount 200\nclick Menus/Screens/Wallet/WithdrawButton\n"
            "wait-text Menus/Screens/Wallet/NetIncome " + Money(net - 200) +
            "\nexpect-text Menus/Screens/Wallet/TotalWithdraw " + Money(withdrawn + 200) + "\n";
  // This screen is only photographed; the password was changed from the bank details screen.
  script += Choose("Password") + "advance 0.3\nscreenshot " + Shot("password") + "\n";

  testing::ClientRunResult run = Run(script, /*window=*/true);
  ASSERT_EQ(run.code, 0) << run.output;

  // What the screens sent is what the server keeps.
  ASSERT_FALSE(api.Login(member, password)) << "the password was changed";
  // The refused attempt above emptied token_, so this login also supplies the session for the
  // reads that follow.
  ASSERT_TRUE(api.Login(member, "NewSecret77"));
  const json stored = api.Get("/api/User/UserDetails?userid=" + member)[0];
  EXPECT_EQ(stored["address"], "12 Lake Road");
  EXPECT_EQ(stored["cityname"], "Pune");
  EXPECT_EQ(stored["pincode"], "411001");
  // Fields not edited went back as they were; an empty one showed its hint and sent nothing.
  for (const char* key : {"name", "email", "mobile", "dob", "aadharno", "panno", "districtname", "statename", "userimg"}) {
    // profile was read before the client ran, so this compares the state before and after the
    // update.
    EXPECT_EQ(stored[key], profile[key]) << key;
  }
  const json stored_bank = api.Get("/api/User/bank_details?userid=" + member);
  for (const auto& [key, value] : bank) EXPECT_EQ(stored_bank[key], value) << key;
  // Only the accepted 200 is missing from the balance; the two refused requests left no trace.
  EXPECT_EQ(api.Get("/api/BankTransferDetails/getwalletbalance?userid=" + member)["balance"]["netIncome"],
            Money(net - 200));

  // Each screen's own layout, so a blank or wrong screen fails.
  RgbaImage dashboard = testing::LoadPng(Shot("dashboard"));
  ExpectPortalFrame(dashboard, "dashboard");
  EXPECT_GT(DarkShare(dashboard, 0.16f, 0.82f, 0.43f, 0.95f), 0.02) << "the values are drawn";
  EXPECT_TRUE(Near(PixelAt(dashboard, 0.25f, 0.905f), kGreen)) << "the referral button";

  RgbaImage profile_shot = testing::LoadPng(Shot("profile"));
  ExpectPortalFrame(profile_shot, "profile");
  // Both fields are sampled in the same column, so it is their fill colour that tells a read-only
  // field from an editable one.
  EXPECT_TRUE(Near(PixelAt(profile_shot, 0.95f, 0.177f), kReadOnly)) << "the read-only id";
  EXPECT_TRUE(Near(PixelAt(profile_shot, 0.95f, 0.83f), kWhite)) << "an editable field";
  EXPECT_TRUE(Near(PixelAt(profile_shot, 0.25f, 0.905f), kGreen)) << "the update button";

  RgbaImage bank_shot = testing::LoadPng(Shot("bank"));
  ExpectPortalFrame(bank_shot, "bank");
  EXPECT_TRUE(Near(PixelAt(bank_shot, 0.25f, 0.44f), kGreen)) << "the bank button";
  EXPECT_TRUE(Near(PixelAt(bank_shot, 0.25f, 0.77f), kGreen)) << "the password button";
  EXPECT_GT(DarkShare(bank_shot, 0.16f, 0.20f, 0.43f, 0.95f), 0.03) << "the account number is shown";

  RgbaImage wallet_shot = testing::LoadPng(Shot("wallet"));
  ExpectPortalFrame(wallet_shot, "wallet");
  EXPECT_GT(DarkShare(wallet_shot, 0.16f, 0.29f, 0.43f, 0.95f), 0.02) << "the three figures";
  EXPECT_TRUE(Near(PixelAt(wallet_shot, 0.95f, 0.35f), kWhite)) << "the amount field";
  EXPECT_TRUE(Near(PixelAt(wallet_shot, 0.25f, 0.42f), kGreen)) << "the withdraw button";
  // Plain panel this low down tells the wallet from a longer form such as the profile, which has a
  // field at 0.83.
  EXPECT_TRUE(Near(PixelAt(wallet_shot, 0.5f, 0.8f), kPanel)) << "nothing below";

  RgbaImage password_shot = testing::LoadPng(Shot("password"));
  ExpectPortalFrame(password_shot, "password");
  EXPECT_TRUE(Near(PixelAt(password_shot, 0.95f, 0.30f), kWhite)) << "its fields";
  // The bank details screen has its password button at 0.77, so this position also shows that the
  // right screen was photographed.
  EXPECT_TRUE(Near(PixelAt(password_shot, 0.25f, 0.39f), kGreen)) << "its button";
  EXPECT_TRUE(Near(PixelAt(password_shot, 0.5f, 0.8f), kPanel)) << "nothing below";
}

}  // namespace
}  // namespace ludo
