// Two members playing their dealt table over their own connections as a device would: the turn's
// member throws, moves its first movable token (the player keeps its own copy of the board to know
// which) and ends its turn. For tests that need whole tables on a real server.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rules/table.h"
#include "server/game/tests/test_client.h"

namespace ludo::online::testing {

class TablePlayer {
 public:
  // `members` by name with their board colours; the first turn is `first`'s.
  TablePlayer(std::map<std::string, game::testing::TestClient*> members, std::map<std::string, int> colours,
              int room, std::string first)
      : members_(std::move(members)), colours_(std::move(colours)), room_(room), who_(std::move(first)),
        board_(rules::Table::StandardSeats(static_cast<int>(colours_.size()), 0), 0) {
    board_.SetTurn(colours_[who_]);
  }

  // `name` plays on from a new connection.
  void Replace(const std::string& name, game::testing::TestClient* client) { members_[name] = client; }
  // The player's copy of the board, and whose turn it is.
  const rules::Table& board() const { return board_; }
  const std::string& turn() const { return who_; }

  // Plays until "winner" (true) or until `throws` more throws have been made (false).
  bool Play(int throws = 1 << 20) {
    using game::testing::TestClient;
    for (int n = 0; n < throws; ++n) {
      if (board_.turnSeat() != colours_[who_]) board_.EndTurn();
      EXPECT_EQ(board_.turnSeat(), colours_[who_]);
      TestClient& c = *members_[who_];
      EXPECT_TRUE(c.client.SendExtensionRequest("DiceNumber", {}, room_));
      std::string who = who_;
      auto dice = c.Next(RealtimeEventKind::kExtensionResponse, [&](const RealtimeEvent& e) {
        return e.cmd == "DiceNumber" && e.params.GetText("username") == who;
      });
      int value = dice.params.GetInt("DiceNum");
      rules::SeededDice unused(1);
      if (board_.Roll(value, unused) != value) {  // fair throws never need the board's redraw
        ADD_FAILURE() << "a throw of " << value << " the board does not take";
        return false;
      }
      rules::TokenSet movable = board_.Movable(colours_[who_], value);
      if (!movable.empty()) {
        int token = movable.Nth(0);
        board_.Move(colours_[who_], token);
        DataObject move;
        move.PutInt("Token", token);
        move.PutText("user", who_);
        EXPECT_TRUE(c.client.SetUserVariables(move));
      }
      for (bool flag : {true, false}) {
        DataObject end;
        end.PutBool("turnOver", flag);
        EXPECT_TRUE(c.client.SetUserVariables(end));
      }
      auto next = c.Next(RealtimeEventKind::kExtensionResponse,
                         [](const RealtimeEvent& e) { return e.cmd == "TurnStatus" || e.cmd == "winner"; });
      if (next.cmd == "winner") return true;
      if (next.cmd.empty()) return false;  // nothing came: the failure is reported already
      who_ = next.params.GetText("username");
    }
    return false;
  }

 private:
  std::map<std::string, game::testing::TestClient*> members_;
  std::map<std::string, int> colours_;
  int room_;
  std::string who_;
  rules::Table board_;
};

}  // namespace ludo::online::testing
