// Local matches as a member plays them: from the lobby through the table setup to the result popup,
// clicking the dice and the highlighted tokens, checked by the screen tree and a screenshot.
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "tests/support/account_server_process.h"
#include "tests/support/child_process.h"
#include "tests/support/client_run.h"

namespace ludo {
namespace {

struct LocalMatchTest : ::testing::Test {
  std::string folder = testing::MakeTempFolder("ludo-match-test");
  testing::AccountServerProcess server;
  ~LocalMatchTest() override { std::filesystem::remove_all(folder); }
  void SetUp() override { ASSERT_TRUE(server.ok()) << server.error(); }

  // Logs in, sets the table up with the given buttons, plays by clicks until the result popup shows,
  // takes a screenshot, dumps the screen and goes back to the lobby through the menu button.
  std::string Play(const std::string& kind_button, const std::string& setup_clicks, const std::string& shot,
                   std::optional<int>* code) {
    std::string script =
        "wait-scene Login 6\ntype Login/LoginPanel/UserId " + server.rootId() + "\ntype Login/LoginPanel/Password " +
        server.rootPassword() + "\nclick Login/LoginPanel/LoginButton\nwait-scene Lobby 10\n" + "click Lobby/" +
        kind_button + "\nwait-visible TableSetup/Panel 3\n" + setup_clicks +
        "click TableSetup/Panel/SaveButton\nwait-scene Main 5\n"
        "repeat 20000 until-visible Main/ResultPopup/Panel\n"
        "try-click Main/Seats/*/Panel/Dice\nadvance 1.2\n"
        "try-click Main/Board/Squares/*/*\ntry-click Main/Board/Bases/*/*/*\ntry-click Main/Board/Bases/*/*\n"
        "advance 0.3\nend\n"
        "expect-visible Main/ResultPopup/Panel\nscreenshot " + shot + "\ndump\n"
        "click Main/ResultPopup/Panel/MenuButton\nwait-scene Lobby 5\n";
    testing::ClientRunResult run =
        testing::RunClient(script, {server.BaseUrl(), server.folder() + "/secret", folder, /*window=*/false, 240});
    *code = run.code;
    return run.output;
  }

  // The places and names of the finishers' result rows in a dump, in order (the list before the
  // popup's "Unfinished" list of the seats that did not finish).
  static std::vector<std::string> Rows(const std::string& dump) { return AllRows(dump.substr(0, dump.find("Unfinished"))); }
  static std::vector<std::string> Unfinished(const std::string& dump) {
    const std::size_t at = dump.find("Unfinished");
    return at == std::string::npos ? std::vector<std::string>{} : AllRows(dump.substr(at));
  }
  static std::vector<std::string> AllRows(const std::string& dump) {
    std::vector<std::string> rows;
    std::regex row("Place \"([0-9]+)\"\\s+Name \"([^\"]+)\"");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), row); it != std::sregex_iterator(); ++it) {
      rows.push_back((*it)[1].str() + " " + (*it)[2].str());
    }
    return rows;
  }

  // The popup's light panel covers the middle of the dimmed board, with the green menu button.
  static void ExpectResultPopup(const RgbaImage& image) {
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    const std::uint8_t* mid = &image.pixels[(static_cast<std::size_t>(760) * 720 + 150) * 4];
    EXPECT_GT(mid[0], 200);
    EXPECT_GT(mid[1], 200);
    const std::uint8_t* menu = &image.pixels[(static_cast<std::size_t>(818) * 720 + 250) * 4];
    EXPECT_LT(menu[0], 90);
    EXPECT_GT(menu[1], 100);
  }

  RgbaImage Load(const std::string& file) { return testing::LoadPng(file); }
};

TEST_F(LocalMatchTest, FourSeatsAgainstTheComputerEndWithThreePlaces) {
  std::optional<int> code;
  const std::string shot = folder + "/result.png";
  std::string output = Play("ComputerButton", "click TableSetup/Panel/Colors/YellowButton\n"
                                              "click TableSetup/Panel/Sizes/FourButton\n", shot, &code);
  ASSERT_EQ(code, 0) << output;
  std::vector<std::string> rows = Rows(output);
  ASSERT_EQ(rows.size(), 3u) << output;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ") << rows[i];
  // The seat that did not finish is listed last, fourth.
  std::vector<std::string> rest = Unfinished(output);
  ASSERT_EQ(rest.size(), 1u) << output;
  EXPECT_EQ(rest[0].substr(0, 2), "4 ");
  // The member plays yellow; the three others are computer seats named by their seat.
  EXPECT_NE(output.find("Name \"" + server.rootId() + "\""), std::string::npos) << "the member's seat panel";
  for (const std::string& row : rows) {
    EXPECT_TRUE(row.find(" COM") != std::string::npos || row.find(server.rootId()) != std::string::npos) << row;
  }

  ExpectResultPopup(Load(shot));
}

TEST_F(LocalMatchTest, TwoSeatPassAndPlayByClicksEndsWithAWinner) {
  std::optional<int> code;
  const std::string shot = folder + "/result.png";
  std::string output = Play("PassAndPlayButton", "click TableSetup/Panel/Sizes/TwoButton\n", shot, &code);
  ASSERT_EQ(code, 0) << output;
  std::vector<std::string> rows = Rows(output);
  ASSERT_EQ(rows.size(), 1u) << output;
  EXPECT_EQ(rows[0].substr(0, 2), "1 ");
  std::vector<std::string> rest = Unfinished(output);
  ASSERT_EQ(rest.size(), 1u) << output;
  EXPECT_EQ(rest[0].substr(0, 2), "2 ") << "the other seat listed second";
  EXPECT_NE(rest[0], rows[0]);
  // Two people share the device: no computer seat takes part.
  EXPECT_EQ(rows[0].find("COM"), std::string::npos) << rows[0];
  ExpectResultPopup(Load(shot));
}

}  // namespace
}  // namespace ludo
