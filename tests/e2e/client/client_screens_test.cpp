// The client as a member sees it: the real window under Xvfb, driven by scripts, checked by
// screenshots; and the headless driver's verdicts.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/account_server_process.h"
#include "tests/support/child_process.h"
#include "tests/support/client_run.h"

namespace ludo {
namespace {

struct ClientScreensTest : ::testing::Test {
  std::string folder = testing::MakeTempFolder("ludo-client-test");
  testing::AccountServerProcess server;
  ~ClientScreensTest() override { std::filesystem::remove_all(folder); }

  void SetUp() override { ASSERT_TRUE(server.ok()) << server.error(); }

  // The steps of a member logging in with the root's id and password.
  std::string LogIn() const {
    return "wait-scene Login 6\ntype Login/LoginPanel/UserId " + server.rootId() +
           "\ntype Login/LoginPanel/Password " + server.rootPassword() +
           "\nclick Login/LoginPanel/LoginButton\nwait-scene Lobby 10\n";
  }

  // Runs the client on `script`; windowed runs go through xvfb-run.
  testing::ClientRunResult Run(const std::string& script, bool window, double seconds = 60) {
    return testing::RunClient(script, {server.BaseUrl(), server.folder() + "/secret", folder, window, seconds});
  }

  static RgbaImage Load(const std::string& file) { return testing::LoadPng(file); }
};

using testing::Near;
using testing::Rgb;
inline Rgb At(const RgbaImage& image, float fx, float fy) { return testing::PixelAt(image, fx, fy); }

// Light pixels (text) in a band of the picture: a screen with its title drawn has many.
int LightPixels(const RgbaImage& image, float fy0, float fy1) {
  int count = 0;
  for (int y = static_cast<int>(fy0 * image.height); y < static_cast<int>(fy1 * image.height); ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      count += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  }
  return count;
}

TEST_F(ClientScreensTest, WindowShowsSplashThenLoginThenLobbyAndKeepsTheSoundSwitch) {
  const std::string splash = folder + "/splash.png", lobby = folder + "/lobby.png", again = folder + "/again.png";
  testing::ClientRunResult first = Run("wait-scene Splash\nadvance 0.5\nscreenshot " + splash + "\n" + LogIn() +
                            "advance 0.3\nscreenshot " + lobby +
                            "\nexpect-text Lobby/SoundButton Sound: On\nclick Lobby/SoundButton\n"
                            "expect-text Lobby/SoundButton Sound: Off\n",
                        /*window=*/true);
  ASSERT_EQ(first.code, 0) << first.output;

  RgbaImage s = Load(splash);
  ASSERT_FALSE(s.empty());
  // The league's mark: red, blue, green and yellow quarters; the background around them.
  EXPECT_TRUE(Near(At(s, 0.39f, 0.30f), {220, 40, 40}));
  EXPECT_TRUE(Near(At(s, 0.61f, 0.30f), {30, 110, 220}));
  EXPECT_TRUE(Near(At(s, 0.39f, 0.42f), {40, 160, 60}));
  EXPECT_TRUE(Near(At(s, 0.61f, 0.42f), {245, 200, 20}));
  EXPECT_TRUE(Near(At(s, 0.05f, 0.05f), {24, 32, 64}));
  EXPECT_GT(LightPixels(s, 0.54f, 0.62f), 2000) << "the title is drawn";

  RgbaImage l = Load(lobby);
  ASSERT_FALSE(l.empty());
  EXPECT_TRUE(Near(At(l, 0.2f, 0.30f), {46, 125, 50})) << "the online button";
  EXPECT_TRUE(Near(At(l, 0.2f, 0.74f), {30, 110, 220})) << "the portal button";
  EXPECT_GT(LightPixels(l, 0.05f, 0.11f), 2000) << "the title is drawn";
  EXPECT_GT(LightPixels(l, 0.28f, 0.32f), 300) << "the button captions are drawn";

  // A restart of the app remembers that effects are off.
  testing::ClientRunResult second = Run(LogIn() + "expect-text Lobby/SoundButton Sound: Off\nexpect-visible Lobby/SoundOff\n"
                         "click Lobby/SoundButton\nexpect-hidden Lobby/SoundOff\n",
                         /*window=*/true);
  EXPECT_EQ(second.code, 0) << second.output;
}

TEST_F(ClientScreensTest, HeadlessScreenshotAndFailingStepExitNonZeroNamingTheStep) {
  const std::string shot = folder + "/headless.png";
  testing::ClientRunResult ok = Run("wait-scene Login 5\nscreenshot " + shot + "\n" + LogIn() +
                         "expect-text Lobby/Welcome Welcome, " + server.rootId() + "\n" +
                         "wait-text Lobby/Wallet Wallet: 0.00\n", /*window=*/false);
  ASSERT_EQ(ok.code, 0) << ok.output;
  RgbaImage image = Load(shot);
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 1280);
  EXPECT_GT(LightPixels(image, 0.01f, 0.08f), 1000) << "the screen's title is drawn";
  EXPECT_TRUE(Near(At(image, 0.2f, 0.49f), {46, 125, 50})) << "the login button";

  testing::ClientRunResult bad = Run("wait-scene Login 5\nexpect-text Login/Title Lobby\n", /*window=*/false);
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("expected: \"Lobby\""), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("found:    \"Ludo League\""), std::string::npos) << bad.output;

  testing::ClientRunResult unknown = Run("fly-to Lobby\n", /*window=*/false);
  EXPECT_NE(unknown.code, 0);
  EXPECT_NE(unknown.output.find("unknown step 'fly-to'"), std::string::npos) << unknown.output;
}

// Pixels of the picture within `tolerance` of `colour` on every channel.
int PixelsNear(const RgbaImage& image, Rgb colour, int tolerance = 12) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    count += std::abs(image.pixels[i] - colour.r) <= tolerance && std::abs(image.pixels[i + 1] - colour.g) <= tolerance &&
             std::abs(image.pixels[i + 2] - colour.b) <= tolerance;
  }
  return count;
}

// Every screen around the table, headless, each checked for the parts that make it that screen
// (LUDO_SHOTS_DIR keeps the pictures for a person to look at).
TEST_F(ClientScreensTest, TheScreensAroundTheTableShowTheirParts) {
  const char* names[] = {"splash", "login", "registration", "lobby", "table-setup"};
  auto shot = [&](const char* name) { return folder + "/" + name + ".png"; };
  testing::ClientRunResult run = Run(
      "wait-scene Splash 5\nadvance 0.3\nscreenshot " + shot("splash") + "\nwait-scene Login 6\nadvance 0.3\nscreenshot " +
          shot("login") + "\nclick Login/LoginPanel/SignUpLink\nadvance 0.3\nscreenshot " + shot("registration") +
          "\nclick Login/SignUpPanel/LoginLink\n" + LogIn() + "advance 0.3\nscreenshot " + shot("lobby") +
          "\nclick Lobby/ComputerButton\nwait-visible TableSetup/Panel 3\nclick TableSetup/Panel/Sizes/FourButton\n"
          "advance 0.3\nscreenshot " + shot("table-setup") + "\n",
      /*window=*/false);
  ASSERT_EQ(run.code, 0) << run.output;
  if (const char* keep = std::getenv("LUDO_SHOTS_DIR")) {
    for (const char* name : names) {
      std::filesystem::copy_file(shot(name), std::string(keep) + "/" + name + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  const RgbaImage splash = Load(shot("splash")), login = Load(shot("login")), registration = Load(shot("registration")),
                  lobby = Load(shot("lobby")), setup = Load(shot("table-setup"));
  for (const RgbaImage* image : {&splash, &login, &registration, &lobby, &setup}) {
    ASSERT_EQ(image->width, 720);
    ASSERT_EQ(image->height, 1280);
  }
  EXPECT_GT(LightPixels(splash, 0.2f, 0.6f), 1000) << "the splash's title";
  EXPECT_TRUE(Near(At(login, 0.2f, 0.49f), {46, 125, 50})) << "the login button";
  EXPECT_NE(login.pixels, registration.pixels) << "the registration form replaced the login panel";
  // The four avatar faces of the form, each in its own skin colour.
  for (Rgb skin : {Rgb{241, 194, 125}, Rgb{198, 134, 66}, Rgb{255, 219, 172}, Rgb{141, 85, 36}}) {
    EXPECT_GT(PixelsNear(registration, skin), 300) << "an avatar face";
  }
  // The lobby's member card: the avatar's face (the first look) and the greeting in gold.
  EXPECT_GT(PixelsNear(lobby, {241, 194, 125}), 500) << "the member's avatar";
  EXPECT_TRUE(Near(At(lobby, 650.0f / 720, 0.165f), {40, 52, 96})) << "the card";
  EXPECT_GT(PixelsNear(lobby, {242, 169, 0}, 20), 500) << "the greeting";
  // The chosen table size is drawn gold, the other stays blue.
  EXPECT_TRUE(Near(At(setup, 403.0f / 720, 679.0f / 1280), {242, 169, 0})) << "four players chosen";
  EXPECT_TRUE(Near(At(setup, 127.0f / 720, 679.0f / 1280), {30, 110, 220})) << "two players not chosen";
}

}  // namespace
}  // namespace ludo
