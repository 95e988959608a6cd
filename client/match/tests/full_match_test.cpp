/*
 * Plays a whole four-seat match in simulated time and checks the seats after each frame, not just
 * at the end. DrivePersonSeats acts for the member's seat, the computer seats act by themselves,
 * and rt.Step advances them all. The event handlers collect placings and game-overs along the way,
 * and these are compared with the seats' final flags and the result list once the match is over.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/match/on_winner.h"
#include "client/match/tests/match_fixture.h"
#include "client/match/waypoint.h"
#include "client/match/winner_item_list.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "scenes/main/match_driver.h"

namespace ludo {
namespace {

// reversePoints without the base slot, followed by wayPoints, is exactly the seat's path.
bool ListsMakePath(const Tokens& token) {
  const Player& seat = *token.player;
  if (token.reversePoints.empty() || token.reversePoints.front() != token.startPoition) return false;
  // A token on step 3 has the base slot and squares 0 to 3 behind it and squares 4 to 56 ahead: 4
  // + 53 = 57 squares once the slot is skipped.
  std::vector<Transform*> squares(token.reversePoints.begin() + 1, token.reversePoints.end());
  for (Waypoint* square : token.wayPoints) squares.push_back(&square->transform());
  if (squares.size() != seat.wayPoints.size()) return false;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    if (squares[i] != &seat.wayPoints[i]->transform()) return false;
  }
  return true;
}

class FullMatchTest : public MatchFixture {
 protected:
  // Frames of 0.05 s keep the match short to run: a 0.5 s dice spin takes about ten of them.
  FullMatchTest() : MatchFixture(1.0 / 20) {}
};

TEST_F(FullMatchTest, AFourSeatComputerMatchRunsToGameOverKeepingEveryTokensLists) {
  StartTable(TotalPlayer::FOUR, TokenColor::GREEN, true, false);
  std::vector<std::pair<std::string, int>> places;
  int game_overs = 0;
  const EventToken win =
      GameController::OnPlayerWin.Add([&](std::string name, int place, TokenColor) { places.push_back({name, place}); });
  const EventToken over = GameController::onGameover.Add([&] { ++game_overs; });

  std::map<const Tokens*, int> arrivals;  // how often each token became home
  std::map<const Tokens*, bool> was_home;
  int frames = 0, moves = 0;
  std::map<const Player*, int> last_index;
  // The cap turns a match that never ends into a failure; 200000 frames are 10000 simulated
  // seconds.
  while (!controller->isGameOver && frames < 200000) {
    DrivePersonSeats(*controller);  // the member's own seat
    rt.Step();
    ++frames;
    for (Player* seat : controller->currentPlayers) {
      int home = 0;
      for (Tokens* token : seat->tokens) {
        ASSERT_TRUE(ListsMakePath(*token)) << seat->username() << " token " << token->tokenValue << ", frame " << frames;
        // was_home still holds the previous frame's state here, and a token not seen before reads
        // as false. It must be updated only after both checks, or no arrival would be counted.
        if (token->home && !was_home[token]) ++arrivals[token];
        ASSERT_FALSE(was_home[token] && !token->home) << "a finished token stays home";
        was_home[token] = token->home;
        home += token->home;
      }
      ASSERT_EQ(seat->totalHomeCount, home);
      // A switch to another token on a different step counts as well, so moves is only a rough
      // sign of activity and is tested against a low floor.
      if (seat->playableToken && seat->playableToken->currentIndex != last_index[seat]) ++moves;
      last_index[seat] = seat->playableToken ? seat->playableToken->currentIndex : 0;
    }
  }
  GameController::OnPlayerWin.Remove(win);
  GameController::onGameover.Remove(over);

  ASSERT_TRUE(controller->isGameOver) << "after " << frames << " frames";
  EXPECT_GT(frames, 2000);
  EXPECT_GT(moves, 100);
  EXPECT_EQ(game_overs, 1);
  // Four seats give three placings: the match ends with one seat still unplaced, and that seat
  // must not carry the winner flag.
  ASSERT_EQ(places.size(), 3u);
  std::set<std::string> winners;
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].second, static_cast<int>(i) + 1);
    winners.insert(places[i].first);
  }
  EXPECT_EQ(winners.size(), 3u) << "each seat is placed once";
  for (auto [token, count] : arrivals) EXPECT_EQ(count, 1) << "every token ends home exactly once";
  for (Player* seat : controller->currentPlayers) {
    EXPECT_EQ(seat->isWinner(), winners.count(seat->username()) == 1);
    if (seat->isWinner()) {
      EXPECT_EQ(seat->totalHomeCount, 4);
    }
  }
  // The result list: the template, then one row per place.
  GameObject* list = GameObject::Find("Main/ResultPopup/Panel/List");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->childCount(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(list->GetChild(i)->GetComponent<WinnerItemList>()->winPlaceText->text, std::to_string(i));
  }
}

}  // namespace
}  // namespace ludo
