// The portal's screens when the account server fails them: stopped once the portal has opened,
// answering status 500, or answering what is not JSON. Each screen raises the
// no-record notice or the toast it defines, and the client keeps running.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/stb/stb_image_codec.h"
#include "tests/e2e/portal_lists/portal_e2e.h"
#include "tests/e2e/portal_lists/report_checks.h"
#include "tests/support/scripted_http_server.h"

namespace ludo::e2e {
namespace {

using testing::ScriptedHttpServer;

enum class Fault { kStopped, kStatus500, kMalformed };

struct FailuresE2eTest : PortalE2eTest {
  ScriptedHttpServer scripted;

  static std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

  // The scripted server: the login succeeds; every other request meets `fault`.
  void Serve(Fault fault) {
    scripted.SetHandler([fault](const ScriptedHttpServer::Received& request) {
      ScriptedHttpServer::Reply reply;
      if (PathOf(request.target) == "/api/AccountAPI") {
        reply.body = R"({"success":"true","message":"Login successful","token":"scripted-token"})";
        return reply;
      }
      if (fault == Fault::kStatus500) {
        reply.status = 500;
        reply.body = R"({"msg":"server fault","a":[{"epin":"X"}],"m":[{"uid":"1"}],"model":[]})";
      } else {
        reply.body = R"({"a":[{"epin":)";
        reply.content_type = "text/plain";
      }
      return reply;
    });
  }

  // Visits every one of the portal's lists and action screens, from the portal's first screen with
  // no notice up; each load must raise the notice.
  static std::string VisitEveryScreen() {
    std::string script;
    for (const ReportCheck& check : ReportChecks()) {
      script += ShowScreenSteps(check.group, check.screen) +
                "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n";
    }
    script += ShowScreenSteps("Pins", "PinGeneration") +
              "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n"
              "type Menus/Screens/PinGeneration/PinCount 1\nclick Menus/Screens/PinGeneration/GenerateButton\nadvance 1.5\n" +
              ShowScreenSteps("Support", "HelpDesk") +
              "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n"
              "type Menus/Screens/HelpDesk/Query Anyone there?\nclick Menus/Screens/HelpDesk/SubmitButton\nadvance 1.5\n" +
              ShowScreenSteps("Account", "Documents") + "click Menus/Screens/Documents/PanCard\nadvance 1.5\n" +
              // Still running: the lobby is a click away.
              "dump\nclick Menus/TopBar/LobbyButton\nwait-scene Lobby\n";
    return script;
  }

  RunOptions Options() {
    auto codec = NewStbImageCodec();
    RgbaImage image;
    image.width = image.height = 4;
    image.pixels.assign(image.ByteSize(), 200);
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(codec->EncodePng(image, &png, &error));
    const std::string file = folder + "/pick.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    RunOptions options;
    options.realtime = true;
    options.env = {"LUDO_GALLERY_FILE=" + file};
    return options;
  }

  std::vector<std::string> RunFault(Fault fault) {
    RunOptions options = Options();
    if (fault == Fault::kStopped) {
      // The real server, stopped once the member's dashboard has loaded (the client then prints its
      // screen): every later request finds nothing listening.
      const std::string member = demo["member_id"];
      const std::string script = OpenPortal(member, demo["member_password"]) + "wait-text Menus/Screens/Dashboard/UserID " +
                                 member + "\ndump\nadvance 3\n" + VisitEveryScreen();
      // The dump's line of the dashboard's id label, with its value.
      const std::string marker = "UserID \"" + member + "\"";
      ClientRun run = Run(script, options, [this, &marker](const OutputSoFar& output) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (output().find(marker) == std::string::npos && std::chrono::steady_clock::now() < end) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        server.Stop();
      });
      EXPECT_EQ(run.code, 0) << run.output;
      return ToastsInDump(run.output);
    }
    Serve(fault);
    options.accountUrl = scripted.Url();
    ClientRun run = Run(OpenPortal("LD100009", "whatever-1") +
                            "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n" + VisitEveryScreen(),
                        options);
    EXPECT_EQ(run.code, 0) << run.output;
    return ToastsInDump(run.output);
  }
};

// Pin generation shows the answer's "msg" whatever the status, and "Error in API" when there is no
// readable answer; the help desk and the documents show the answer's text as it came.
TEST_F(FailuresE2eTest, AStoppedServerRaisesTheNoticeOnEveryListAndTheDefinedToasts) {
  EXPECT_EQ(RunFault(Fault::kStopped), (std::vector<std::string>{"Error in API", "", ""}));
}

TEST_F(FailuresE2eTest, Status500RaisesTheNoticeEvenWithAReadableBody) {
  const std::string body = R"({"msg":"server fault","a":[{"epin":"X"}],"m":[{"uid":"1"}],"model":[]})";
  EXPECT_EQ(RunFault(Fault::kStatus500), (std::vector<std::string>{"server fault", body, body}));
}

TEST_F(FailuresE2eTest, AMalformedAnswerRaisesTheNoticeAndIsShownAsItCameWhereAToastShowsText) {
  const std::string body = R"({"a":[{"epin":)";
  EXPECT_EQ(RunFault(Fault::kMalformed), (std::vector<std::string>{"Error in API", body, body}));
}

}  // namespace
}  // namespace ludo::e2e
