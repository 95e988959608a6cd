/*
 * Drives the table setup screen through its buttons and checks what Save leaves behind: the
 * choices in UserData and either a pending "Main" scene or a call to the matchmaking hook. The
 * Lobby call made before Save decides between the two. UserData and the hooks are static and
 * outlive a test, so the fixture resets the choices on entry and clears the matchmaking hook on
 * exit.
 */
#include <gtest/gtest.h>

#include "client/match/player_local_preference.h"
#include "client/match/user_data.h"
#include "client/shell/lobby.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "scenes/table_setup/table_setup_screen.h"

namespace ludo {
namespace {

struct TableSetupTest : ::testing::Test {
  testing::TestRuntime rt;
  TableSetupTest() {
    rt.runtime().scenes().Register("Main", [](Scene&) {});
    UserData::isLocal = UserData::isCom = false;
    // Red and two differ from the blue and four the screen opens on, so a test can tell that Save
    // wrote the values.
    UserData::tokenColor = TokenColor::RED;
    UserData::totalPlayer = TotalPlayer::TWO;
  }
  ~TableSetupTest() override { PlayerLocalPreference::Matchmaking() = nullptr; }
  // A failed ASSERT returns from this helper only; the calling test goes on.
  static void Click(const char* path) {
    GameObject* object = GameObject::Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
  }
  // An absent object counts as unmarked.
  static bool Marked(const char* path) {
    GameObject* object = GameObject::Find(path);
    return object && object->FindChild("Indicator")->activeSelf();
  }
};

TEST_F(TableSetupTest, OpensOnBlueAndFourAndSavesTheChoiceIntoAMatchOnTheDevice) {
  Lobby lobby;
  lobby.OnGameClick(true);  // pass-and-play, chosen just before the screen opens
  OpenTableSetup();
  rt.Step();
  EXPECT_TRUE(Marked("TableSetup/Panel/Colors/BlueButton"));
  EXPECT_FALSE(Marked("TableSetup/Panel/Colors/RedButton"));
  EXPECT_TRUE(Marked("TableSetup/Panel/Sizes/FourButton"));

  Click("TableSetup/Panel/Colors/YellowButton");
  Click("TableSetup/Panel/Sizes/TwoButton");
  EXPECT_TRUE(Marked("TableSetup/Panel/Colors/YellowButton"));
  EXPECT_FALSE(Marked("TableSetup/Panel/Colors/BlueButton"));
  EXPECT_TRUE(Marked("TableSetup/Panel/Sizes/TwoButton"));
  EXPECT_FALSE(Marked("TableSetup/Panel/Sizes/FourButton"));

  GameObject* session = GameObject::Create("SFS");
  Click("TableSetup/Panel/SaveButton");
  EXPECT_EQ(UserData::tokenColor, TokenColor::YELLOW);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::TWO);
  EXPECT_TRUE(session->destroyed());
  EXPECT_EQ(rt.runtime().scenes().pending(), "Main");
}

TEST_F(TableSetupTest, SaveForAnOnlineMatchHandsOverToMatchmaking) {
  Lobby lobby;
  lobby.OnGameClick(false);
  OpenTableSetup();
  Click("TableSetup/Panel/SaveButton");
  EXPECT_FALSE(rt.runtime().scenes().pending().has_value()) << "no matchmaking here yet: nothing loads";

  int asked = 0;
  // Only the hook is new for the second click; the screen is still open and its choice untouched.
  PlayerLocalPreference::Matchmaking() = [&](PlayerLocalPreference&) { ++asked; };
  Click("TableSetup/Panel/SaveButton");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(UserData::tokenColor, TokenColor::BLUE);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::FOUR);
}

TEST_F(TableSetupTest, TheComputerChoiceAlsoLoadsMainAndTheLobbyOpensTheScreen) {
  RegisterTableSetupScene(rt.runtime().scenes());
  Lobby lobby;
  lobby.ComClick();
  ASSERT_TRUE(Lobby::OpenTableSetup());
  // The first call returns the stored function, the second runs it.
  Lobby::OpenTableSetup()();
  Click("TableSetup/Panel/SaveButton");
  EXPECT_EQ(rt.runtime().scenes().pending(), "Main");
  // The fixture's destructor does not clear this hook, so the test does it.
  Lobby::OpenTableSetup() = nullptr;
}

}  // namespace
}  // namespace ludo
