// What a member does on the portal's action screens, against the real account server with the demo
// league: pins generated and an ID activated with one of them on the activation page the portal
// opens, a help-desk ticket sent and listed, identity documents uploaded and stored as picked.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/stb/stb_image_codec.h"
#include "tests/e2e/portal_lists/portal_e2e.h"
#include "tests/e2e/portal_lists/report_checks.h"
#include "tests/support/headless_chromium.h"

namespace ludo::e2e {
namespace {

// Each test logs in through the portal, acts on a screen in the client and then confirms the
// outcome outside it: through the server's API, in its database or in a headless browser. For the
// lists, a report check supplies both the API path to read and the steps that compare the screen
// with the entries found there. What one run creates, such as a pin or a ticket, is read back from
// the server and becomes the expectation for what follows.
constexpr char kPassword[] = "portal-pass-1";

// The reference points into the list that ReportChecks() gives, so that list has to outlive the
// call. An unknown name throws, which fails the test with the name in the message.
const ReportCheck& Check(const std::string& screen) {
  for (const ReportCheck& check : ReportChecks()) {
    if (check.screen == screen) return check;
  }
  throw std::logic_error("no report " + screen);
}

using ActionsE2eTest = PortalE2eTest;

TEST_F(ActionsE2eTest, PinsGeneratedByTheRootActivateANewMemberOnTheActivationPageThePortalOpens) {
  const std::string root = demo["root_id"], password = demo["root_password"];
  const std::string token = Login(root, password);
  // A missing balance becomes an empty string, which the next check catches before std::stod would
  // throw on it.
  const std::string before = Get("/api/Funds/BindEwelate?userid=" + root, token).Json().value("netbalance", "");
  ASSERT_FALSE(before.empty());
  // The id returned here, not the name, is what the activation page and the later login take.
  const std::string zed = Register(root, "zed_member", kPassword);

  const std::string activation = server.BaseUrl() + "/activate";
  RunOptions options;
  options.realtime = true;
  // The same activation string is compared below with the address the client opened.
  options.env = {FakeBrowserPath(), "LUDO_CLIENT_ACTIVATION_PAYMENT_URL=" + activation};
  // Waiting for the balance ensures that the screen has loaded before the first click. Of the
  // three clicks on the generate button, the empty count gives no toast, 1 gives the success and
  // "two" the refusal; the closing dump is where the toasts are read from.
  const std::string script =
      OpenPortal(root, password) + ShowScreenSteps("Pins", "PinGeneration") +
      "wait-text Menus/Screens/PinGeneration/NetBalance " + before + "\n"
      // An empty count sends nothing and shows nothing.
      "click Menus/Screens/PinGeneration/GenerateButton\nadvance 1\n"
      "type Menus/Screens/PinGeneration/PinCount 1\nclick Menus/Screens/PinGeneration/GenerateButton\nadvance 1.5\n"
      "type Menus/Screens/PinGeneration/PinCount two\nclick Menus/Screens/PinGeneration/GenerateButton\nadvance 1.5\n" +
      ShowScreenSteps("Pins", "ActivateId") + "click Menus/Screens/ActivateId/ProceedButton\nadvance 1\ndump\n";
  ClientRun run = Run(script, options);
  ASSERT_EQ(run.code, 0) << run.output;
  // Comparing the whole list also proves that the empty count raised nothing and that the toasts
  // came in this order.
  EXPECT_EQ(ToastsInDump(run.output),
            (std::vector<std::string>{"1 pins of Starter generated for 1000.00",
                                      "Sorry, the number of pins should be a whole number"}));

  // The new pin is the root's one unused pin, and the balance paid for it.
  nlohmann::json pins = Entries(Check("EpinList"), Get(Check("EpinList").path + root, token).Json());
  ASSERT_EQ(pins.size(), 1u) << pins.dump();
  const std::string pin = pins[0].value("epin", "");
  const std::string after = Get("/api/Funds/BindEwelate?userid=" + root, token).Json().value("netbalance", "");
  // One pin costs 1000.00, so a balance of 5000.00 would have to read 4000.00 afterwards.
  EXPECT_EQ(std::stod(before) - std::stod(after), 1000.0);

  // The portal opened the activation page in the browser; a member's browser activates the new ID
  // there with the new pin.
  ASSERT_EQ(OpenedAddresses(), std::vector<std::string>{activation}) << run.output;
  testing::HeadlessChromium browser;
  // The recorded address is used rather than activation, so the page tried is the one the portal
  // opened.
  browser.Navigate(OpenedAddresses().at(0));
  browser.Type("#userid", zed);
  browser.Type("#pin", pin);
  browser.ClickAndWaitForLoad("#submit");
  // Any message will do here; the proof of the activation is the used pin and the history below.
  EXPECT_FALSE(browser.Text("#message").empty());
  EXPECT_TRUE(Get(Check("EpinList").path + root, token).Json()["a"].empty()) << "the pin is used";

  // The new member's activation history shows the activation, as the server has it.
  const std::string zed_token = Login(zed, kPassword);
  // The history is read with the new member's own session, not the root's.
  nlohmann::json history = Entries(Check("ActivationHistory"), Get(Check("ActivationHistory").path + zed, zed_token).Json());
  ASSERT_EQ(history.size(), 1u);
  ClientRun second = Run(OpenPortal(zed, kPassword) + CheckScreenSteps(Check("ActivationHistory"), history));
  EXPECT_EQ(second.code, 0) << second.output;
}

TEST_F(ActionsE2eTest, AHelpDeskTicketIsSentAndThenListedWithTheOthers) {
  const std::string member = demo["member_id"], password = demo["member_password"];
  // These characters have a meaning in form encoding: sent as they are, "A+B" would arrive as "A
  // B" and the & would end the field.
  const std::string query = "Where are my pins? A+B = 100% & more";
  RunOptions options;
  options.realtime = true;
  ClientRun run = Run(OpenPortal(member, password) + ShowScreenSteps("Support", "HelpDesk") +
                          "type Menus/Screens/HelpDesk/Query " + query +
                          "\nclick Menus/Screens/HelpDesk/SubmitButton\nadvance 1.5\ndump\n",
                      options);
  ASSERT_EQ(run.code, 0) << run.output;
  std::vector<std::string> toasts = ToastsInDump(run.output);
  ASSERT_EQ(toasts.size(), 1u) << run.output;
  // Only the beginning is compared, because the ticket's number follows it.
  EXPECT_EQ(toasts[0].rfind("Your query has been submitted as ticket ", 0), 0u) << toasts[0];

  const std::string token = Login(member, password);
  nlohmann::json tickets = Entries(Check("HelpDesk"), Get(Check("HelpDesk").path + member, token).Json());
  ASSERT_FALSE(tickets.empty());
  // The server lists the newest ticket last, after those the demo member already had.
  EXPECT_EQ(tickets.back().value("query", ""), query) << "stored exactly as typed";
  // Shown again, the screen lists the new ticket after the earlier ones.
  ClientRun listed = Run(OpenPortal(member, password) + CheckScreenSteps(Check("HelpDesk"), tickets, 8));
  EXPECT_EQ(listed.code, 0) << listed.output;
}

// A picture every pixel of which differs from its neighbours.
RgbaImage Picture(int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(image.ByteSize());
  // The first pixel gets 0, 131, 9 and the second 18, 149, 27. The pattern is the same on every
  // run, so a shifted or altered picture shows up in the comparison.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>((i * 131) % 253);
  // Every fourth byte is the alpha, overwritten here to make the picture opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

TEST_F(ActionsE2eTest, AnUploadedDocumentIsStoredAsThePictureThatWasPicked) {
  auto codec = NewStbImageCodec();
  struct Case {
    const char* button;
    const char* kind;
    const char* toast;
    int width, height, stored_width, stored_height;
  };
  // The first picture fits within 512 and keeps its size. The second is scaled by 512 / 1600 =
  // 0.32, which makes 1200 into 384.
  const Case cases[] = {
      {"AdharFront", "AdharFront", "Identity card (front) uploaded successfully", 300, 200, 300, 200},
      {"BankProof", "BankProof", "Bank proof uploaded successfully", 1600, 1200, 512, 384},
  };
  const std::string member = demo["member_id"], password = demo["member_password"];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RgbaImage original = Picture(c.width, c.height);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(codec->EncodePng(original, &png, &error)) << error;
    const std::string file = folder + "/" + c.kind + ".png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    RunOptions options;
    options.realtime = true;
    options.env = {"LUDO_GALLERY_FILE=" + file};
    // The marker must be hidden before the click and visible after the toast, so it is this upload
    // that brings it up.
    ClientRun run = Run(OpenPortal(member, password) + ShowScreenSteps("Account", "Documents") +
                            "expect-hidden Menus/Screens/Documents/" + c.button + "Marker\nclick Menus/Screens/Documents/" +
                            c.button + "\nwait-text Menus/MessageManager/Toasts/Toast/Text " + c.toast +
                            "\nexpect-visible Menus/Screens/Documents/" + c.button + "Marker\n",
                        options);
    ASSERT_EQ(run.code, 0) << run.output;

    // What the server stored decodes to the picture picked, scaled to fit where it was larger.
    ludo::testing::ProgramResult stored = ludo::testing::RunProgram(
        {"sqlite3", server.folder() + "/league.db",
         "SELECT png_base64 FROM documents WHERE kind = '" + std::string(c.kind) + "' ORDER BY rowid DESC LIMIT 1"},
        {});
    ASSERT_EQ(stored.exit_code, 0) << stored.err;
    // sqlite3 ends its output with a line break, which is not part of the Base64 text and has to
    // go before decoding.
    std::string text = stored.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codec->Base64Decode(text, &bytes));
    RgbaImage picture;
    ASSERT_TRUE(codec->Decode(bytes, &picture, &error)) << error;
    EXPECT_EQ(picture.width, c.stored_width);
    EXPECT_EQ(picture.height, c.stored_height);
    // PNG is lossless, so a picture that was not scaled must come back byte for byte.
    if (c.width == c.stored_width) {
      EXPECT_EQ(picture.pixels, original.pixels) << "the same pixels";
    } else {
      // The expected picture is made with the same codec and the same limit of 512, so the pixels
      // can be compared exactly.
      RgbaImage expected = codec->ScaleToFit(original, 512);
      EXPECT_EQ(picture.pixels, expected.pixels) << "the picture scaled as the client scales it";
    }
  }
}

}  // namespace
}  // namespace ludo::e2e
