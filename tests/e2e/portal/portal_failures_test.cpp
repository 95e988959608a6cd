// What the portal's screens show when the account server fails them: a server that stopped, status
// 500, answers that cannot be read, and a session token it refuses. ludo-client is driven through
// the screens against a scripted server on loopback, and against the real one stopped halfway.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/account_server_process.h"
#include "tests/support/child_process.h"
#include "tests/support/client_run.h"
#include "tests/support/scripted_http_server.h"

namespace ludo {
namespace {

using testing::ScriptedHttpServer;

std::string Path(const std::string& target) { return target.substr(0, target.find('?')); }

struct PortalFailuresTest : ::testing::Test {
  std::string folder = testing::MakeTempFolder("ludo-portal-failures");
  ~PortalFailuresTest() override { testing::RemoveOrKeep(folder); }

  static std::string LogIn(const std::string& id, const std::string& password) {
    return "wait-scene Login 6\ntype Login/LoginPanel/UserId " + id + "\ntype Login/LoginPanel/Password " + password +
           "\nclick Login/LoginPanel/LoginButton\nwait-scene Lobby 10\nclick Lobby/PortalButton\nwait-scene Menus 5\n";
  }
  // The notice comes up, and its button puts it away (and opens the side menu).
  static std::string Notice() {
    return "wait-visible Menus/NoRecord/Panel 10\nclick Menus/NoRecord/Panel/OkButton\nexpect-hidden Menus/NoRecord/Panel\n";
  }
};

TEST_F(PortalFailuresTest, ErrorStatusesUnreadableAnswersAndARefusedSessionEachShowWhatTheScreenDefines) {
  ScriptedHttpServer stub;
  std::atomic<int> dashboards = 0;
  stub.SetHandler([&dashboards](const ScriptedHttpServer::Received& r) -> ScriptedHttpServer::Reply {
    const std::string path = Path(r.target);
    if (path == "/api/AccountAPI") return {200, R"({"success":"true","message":"ok","token":"t-1"})"};
    if (path == "/api/Dashboard/Details") {
      // First a 500 whose body would read well (to the lobby's wallet line, then to the dashboard),
      // later the session refused.
      if (dashboards++ < 2) return {500, R"({"income":{"UserID":"LD9"}})"};
      return {401, "The session token is unknown or expired", "text/plain"};
    }
    if (path == "/api/User/UserDetails") return {200, "[{\"name\":", "application/json"};
    if (path == "/api/User/bank_details") return {200, "<html>maintenance</html>", "text/html"};
    if (path == "/api/BankTransferDetails/getwalletbalance") return {500, "Internal error", "text/plain"};
    if (path == "/api/BankTransferDetails/Withdral_click") return {500, "{\"balance\":{}}"};
    if (path == "/api/AccountAPI/Update_Password") return {500, "Internal error", "text/plain"};
    return {404, "No such path", "text/plain"};
  });
  const std::string secret = folder + "/secret";
  std::ofstream(secret) << "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
  const std::string notice_shot = folder + "/notice.png";

  std::string script = LogIn("LD9", "pw-9");
  script += "wait-visible Menus/NoRecord/Panel 10\nscreenshot " + notice_shot + "\n" + Notice() +
            "expect-text Menus/Screens/Dashboard/UserID \n";
  // The OK button left the side menu open.
  script += "click Menus/SidePanel/Account/Items/Profile\n" + Notice();
  script += "click Menus/SidePanel/Account/Items/BankDetails\n" + Notice();
  script += "click Menus/TopBar/MenuButton\ntype Menus/Screens/BankDetails/OldPassword old-9\n"
            "type Menus/Screens/BankDetails/NewPassword new-9\ntype Menus/Screens/BankDetails/ConfirmPassword new-9\n"
            "click Menus/Screens/BankDetails/PasswordButton\n"
            "wait-text Menus/MessageManager/Toasts/Toast/Text Internal error\n";
  script += "click Menus/TopBar/MenuButton\nclick Menus/SidePanel/Account/Items/Wallet\n" + Notice();
  script += "click Menus/TopBar/MenuButton\ntype Menus/Screens/Wallet/Amount 500\n"
            "click Menus/Screens/Wallet/WithdrawButton\n" + Notice();
  script += "click Menus/SidePanel/Account/Items/Dashboard\nwait-scene Login 10\n"
            "wait-text Login/MessageManager/Toasts/Toast/Text Your session has ended. Please log in again.\n";

  testing::ClientRunResult run = testing::RunClient(script, {stub.Url(), secret, folder, /*window=*/true, 90});
  ASSERT_EQ(run.code, 0) << run.output;

  // Every request of the member carried the session token of the login.
  for (const auto& r : stub.received()) {
    if (Path(r.target) == "/api/AccountAPI") continue;
    EXPECT_EQ(r.headers.count("authorization") ? r.headers.at("authorization") : "", "Bearer t-1") << r.target;
  }

  // The notice stands over the screen: its card, its text and its button.
  RgbaImage shot = testing::LoadPng(notice_shot);
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(testing::Near(testing::PixelAt(shot, 0.2f, 0.40f), {255, 255, 255})) << "the card";
  EXPECT_GT(testing::DarkShare(shot, 0.37f, 0.42f, 0.2f, 0.8f), 0.08) << "No Record Found";
  EXPECT_TRUE(testing::Near(testing::PixelAt(shot, 0.5f, 0.53f), {46, 125, 50})) << "its OK button";
}

TEST_F(PortalFailuresTest, AServerThatStoppedRaisesTheNoticeOnEveryScreen) {
  testing::AccountServerProcess server{testing::AccountServerProcess::League::kDemo};
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string ready = folder + "/ready.png";
  std::string script = LogIn(server.Credential("member_id"), server.Credential("member_password"));
  script += "wait-text Menus/Screens/Dashboard/UserID " + server.Credential("member_id") + "\nscreenshot " + ready + "\n";
  // Screens are shown again and again until a load fails: the server stops meanwhile.
  script += "repeat 100000 until-visible Menus/NoRecord/Panel\nclick Menus/TopBar/MenuButton\n"
            "click Menus/SidePanel/Account/Items/Wallet\nadvance 0.1\ntry-click Menus/TopBar/MenuButton\n"
            "try-click Menus/SidePanel/Account/Items/Dashboard\nadvance 0.1\nend\n";
  script += "click Menus/NoRecord/Panel/OkButton\n";  // which opens the side menu
  for (const char* screen : {"Profile", "Dashboard", "BankDetails", "Wallet"}) {
    script += "click Menus/SidePanel/Account/Items/" + std::string(screen) + "\n" + Notice();
  }
  script += "click Menus/TopBar/MenuButton\ntype Menus/Screens/Wallet/Amount 300\nclick Menus/Screens/Wallet/WithdrawButton\n" + Notice();

  testing::ClientRunResult run;
  std::thread client([&] {
    run = testing::RunClient(script, {server.BaseUrl(), server.folder() + "/secret", folder, /*window=*/false, 120});
  });
  for (int i = 0; i < 6000 && !std::filesystem::exists(ready); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  server.Stop();
  client.join();
  EXPECT_EQ(run.code, 0) << run.output;
}

}  // namespace
}  // namespace ludo
