/*
 * Ends matches in the "Main" scene and checks what the result screen, the scene manager and the
 * account hook then show. A match is finished either by bringing tokens home with the fixture's
 * rolls or by calling the screen's win methods directly. Leaving shows up as a pending scene, read
 * before another frame runs, or as a call to the static ResultReport hook. The last test needs no
 * scene and checks the fallbacks of the colour table.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/match/board_layout.h"
#include "client/match/common_data.h"
#include "client/match/on_winner.h"
#include "client/match/tests/match_fixture.h"
#include "client/match/winner_item_list.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

class ResultScreenTest : public MatchFixture {
 protected:
  ResultScreenTest() { rt.runtime().scenes().Register("Lobby", [](Scene&) {}); }
  // The hook is static and the tests store lambdas that capture their own locals by reference, so
  // it is emptied before the next test can call it.
  ~ResultScreenTest() override { GameController::ResultReport() = nullptr; }

  OnWinner* Screen() const { return GameObject::Find("Main/Result")->GetComponent<OnWinner>(); }
  GameObject* List() const { return &Screen()->parent->gameObject(); }
  std::string PlaceOf(std::size_t child) const {
    return List()->GetChild(child)->GetComponent<WinnerItemList>()->winPlaceText->text;
  }
  // Brings the seat's four tokens home, one roll of 1 each.
  void FinishSeat(Player* seat) {
    // With several tokens one square short of home, a roll of 1 leaves several candidates and the
    // click chooses. The last token is the sole candidate and moves by itself, so its click
    // changes nothing. The 0.3 s wait outlasts a one-square walk of 0.2 s.
    for (Tokens* token : seat->tokens) Put(token, BoardLayout::kPathSquares - 2);
    for (Tokens* token : seat->tokens) {
      GiveTurn(seat);
      Roll(seat, 1);
      token->OnTokenClick();
      Wait(0.3);
    }
  }
};

TEST_F(ResultScreenTest, ATwoSeatMatchEndsWithOneRowThePopupAndWin) {
  StartTable(TotalPlayer::TWO, TokenColor::RED, false, true);
  ClearSounds();
  FinishSeat(Seat(0));
  EXPECT_TRUE(controller->isGameOver);
  EXPECT_FALSE(OnWinner::isGameRunning);
  ASSERT_EQ(List()->childCount(), 2u) << "the hidden template and one row";
  EXPECT_EQ(PlaceOf(1), "1");
  EXPECT_EQ(List()->GetChild(1)->GetComponent<WinnerItemList>()->usernameText->text, "me");
  EXPECT_TRUE(List()->GetChild(1)->activeSelf());
  EXPECT_TRUE(Screen()->winPopup->activeSelf());
  EXPECT_EQ(Played("win"), 1);

  ASSERT_TRUE(GameObject::Find("Main/ResultPopup/Panel/MenuButton")->GetComponent<Button>()->Click());
  EXPECT_EQ(rt.runtime().scenes().pending(), "Lobby");
}

TEST_F(ResultScreenTest, AComputerMatchFromTheLobbyLeavesStraightToTheLobby) {
  StartTable(TotalPlayer::TWO, TokenColor::RED, true, false);
  Screen()->OnBackToLobby();
  EXPECT_EQ(rt.runtime().scenes().pending(), "Lobby");
}

TEST_F(ResultScreenTest, TheServersListReplacesEveryRowButTheFirstChild) {
  StartTable(TotalPlayer::FOUR, TokenColor::RED, false, true);
  Screen()->OnPlayerWin("a", 1, TokenColor::RED);
  Screen()->OnPlayerWin("b", 2, TokenColor::BLUE);
  // Two rows exist by now. Four children afterwards means the template plus these three; keeping
  // the old rows would give six. Colour index 3 maps to yellow, while 9 has no entry and falls
  // back to red.
  Screen()->OnSFSWin({"x", "y", "z"}, {1, 2, 3}, {3, 2, 9});
  rt.Step();
  ASSERT_EQ(List()->childCount(), 4u);
  EXPECT_EQ(List()->GetChild(0)->name(), "RowTemplate");
  EXPECT_EQ(PlaceOf(3), "3");
  EXPECT_EQ(List()->GetChild(1)->GetComponent<WinnerItemList>()->tokenColor(), TokenColor::YELLOW);
  EXPECT_EQ(List()->GetChild(3)->GetComponent<WinnerItemList>()->tokenColor(), TokenColor::RED) << "unknown index";
  EXPECT_TRUE(Screen()->winPopup->activeSelf());
}

TEST_F(ResultScreenTest, LeavingARunningMatchIsReportedAsALossThroughTheAccountHook) {
  StartTable(TotalPlayer::TWO, TokenColor::RED, false, true);
  std::string reported;
  // Starts as true so that the false checked later can only come from the hook.
  bool win = true;
  GameController::ResultReport() = [&](GameController&, const std::string& name, bool isWinner) {
    reported = name;
    win = isWinner;
  };
  ASSERT_TRUE(GameObject::Find("Main/TopBar/ExitButton")->GetComponent<Button>()->Click());
  EXPECT_EQ(reported, "") << "a running match asks first";
  GameObject* confirm = GameObject::Find("Main/LeaveConfirm");
  ASSERT_TRUE(confirm && confirm->activeSelf());
  ASSERT_TRUE(GameObject::Find("Main/LeaveConfirm/Panel/StayButton")->GetComponent<Button>()->Click());
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(reported, "") << "staying reports nothing";
  ASSERT_TRUE(GameObject::Find("Main/TopBar/ExitButton")->GetComponent<Button>()->Click());
  ASSERT_TRUE(GameObject::Find("Main/LeaveConfirm/Panel/LeaveButton")->GetComponent<Button>()->Click());
  EXPECT_EQ(reported, "me");
  EXPECT_FALSE(win);
  EXPECT_FALSE(rt.runtime().scenes().pending().has_value()) << "the report returns to the lobby after its answer";

  GameController::ResultReport() = nullptr;
  controller->LoadLobby();
  EXPECT_EQ(rt.runtime().scenes().pending(), "Lobby") << "without the account layer: at once";
}

TEST_F(ResultScreenTest, ABotTableReportsAWinExactlyWhenTheMemberFinishedFirst) {
  for (const char* first : {"me", "COM1"}) {
    UserData::fromOnline = true;
    StartTable(TotalPlayer::TWO, TokenColor::RED, true, false);
    // Set again so that it holds when the winner is declared, whatever the start did to it.
    UserData::fromOnline = true;
    int reports = 0;
    bool win = false;
    GameController::ResultReport() = [&](GameController&, const std::string&, bool isWinner) {
      ++reports;
      win = isWinner;
    };
    // Place and colour are the same in both rounds, so the name alone decides between win and
    // loss.
    Screen()->OnPlayerWin(first, 1, TokenColor::RED);
    Screen()->OnGameWinnerDeclare();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(win, std::string(first) == "me") << first;
  }
}

TEST(CommonDataTest, MissingColoursAndIndexesFallBack) {
  CommonData table;
  table.tokenColorData = {{TokenColor::BLUE, nullptr, 7}};
  EXPECT_EQ(table.getColorIndex(TokenColor::BLUE), 7);
  EXPECT_EQ(table.getColorIndex(TokenColor::GREEN), -1);
  EXPECT_EQ(table.getColor(7), TokenColor::BLUE);
  // Red is also a real colour, so the result of getColor alone does not tell a match from a
  // fallback.
  EXPECT_EQ(table.getColor(1), TokenColor::RED);
  EXPECT_EQ(table.tokenColor(TokenColor::GREEN), nullptr);
}

}  // namespace
}  // namespace ludo
