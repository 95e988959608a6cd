// The portal's screens when the account server fails them: stopped (every request after the login
// finds no server), answering status 500, or answering what is not JSON. Each screen raises the
// no-record notice or the toast it defines, and the client keeps running.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/stb/stb_image_codec.h"
#include "tests/e2e/portal/portal_e2e.h"
#include "tests/e2e/portal/report_checks.h"
#include "tests/support/scripted_http_server.h"

namespace ludo::e2e {
namespace {

using testing::ScriptedHttpServer;

enum class Fault { kStopped, kStatus500, kMalformed };

struct FailuresE2eTest : PortalE2eTest {
  ScriptedHttpServer scripted;
  int unused_port = ScriptedHttpServer::UnusedPort();

  // The login succeeds; every other request meets `fault`.
  void Serve(Fault fault) {
    scripted.SetHandler([this, fault](const ScriptedHttpServer::Received& request) {
      ScriptedHttpServer::Reply reply;
      if (request.target.rfind("/api/AccountAPI?", 0) == 0) {
        reply.body = R"({"success":"true","message":"Login successful","token":"scripted-token"})";
        return reply;
      }
      switch (fault) {
        case Fault::kStopped:
          // The transfer layer follows the redirect to a port nothing listens on: no answer.
          reply.status = 302;
          reply.body = "";
          reply.headers = {{"Location", "http://127.0.0.1:" + std::to_string(unused_port) + request.target}};
          break;
        case Fault::kStatus500:
          reply.status = 500;
          reply.body = R"({"msg":"server fault","a":[{"epin":"X"}],"m":[{"uid":"1"}],"model":[]})";
          break;
        case Fault::kMalformed:
          reply.body = R"({"a":[{"epin":)";
          reply.content_type = "text/plain";
          break;
      }
      return reply;
    });
  }

  // Visits every one of the portal's lists and action screens; each load must raise the notice.
  std::string Script() {
    std::string script = OpenPortal("LD100009", "whatever-1") +
                         "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n";
    for (const ReportCheck& check : ReportChecks()) {
      script += ShowScreenSteps(check.group, check.screen) +
                "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n";
    }
    script += ShowScreenSteps("Pins", "PinGeneration") +
              "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n"
              "expect-text Menus/Screens/PinGeneration/NetBalance \n"
              "type Menus/Screens/PinGeneration/PinCount 1\nclick Menus/Screens/PinGeneration/GenerateButton\nadvance 1.5\n" +
              ShowScreenSteps("Support", "HelpDesk") +
              "wait-visible Menus/NoRecord/Panel\nclick Menus/NoRecord/Panel/OkButton\n"
              "type Menus/Screens/HelpDesk/Query Anyone there?\nclick Menus/Screens/HelpDesk/SubmitButton\nadvance 1.5\n" +
              ShowScreenSteps("Account", "Documents") + "click Menus/Screens/Documents/PanCard\nadvance 1.5\n" +
              // Still running: the lobby is a click away.
              "dump\nclick Menus/TopBar/LobbyButton\nwait-scene Lobby\n";
    return script;
  }

  std::vector<std::string> RunFault(Fault fault) {
    Serve(fault);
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
    options.account_url = scripted.Url();
    options.env = {"LUDO_GALLERY_FILE=" + file};
    ClientRun run = Run(Script(), options);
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
