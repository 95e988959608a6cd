// The online board's pieces: the local match's square, token, seat and panel, with the few
// operations overridden where a device must talk to the others.
//
//  - Waypoints_Multiplayer: a square of the online board; nothing added.
//  - Player_Multiplayer: a moving token hangs under the online controller's move layer; the end of
//    a move goes to the owner's rules (the member's own seat, on the member's turn) or, for a
//    replayed move of another seat, to the capture animation only.
//  - Tokens_Multiplayer: a click on the turn owner's device broadcasts the move ("Token", "user")
//    before making it, so the game server hears of the move before the turn's end that the move
//    leads to; other devices replay the broadcasts of the turn seat they receive.
//  - PlayerProfile_Multiplayer (player_profile_multiplayer.h): the dice asks the game server.
#pragma once

#include <string>
#include <vector>

#include "client/match/player.h"
#include "client/match/tokens.h"
#include "client/match/waypoint.h"
#include "engine/event.h"

namespace ludo {

class Waypoints_Multiplayer : public Waypoint {};

class Player_Multiplayer : public Player {
 protected:
  void OnEnable() override { Player::OnEnable(); }
  void SetMoveParent(Tokens* token) override;
  void CheckPlayerPoint(bool isIn) override;
};

class Tokens_Multiplayer : public Tokens {
 public:
  void OnUserVariableUpdated(const RealtimeUser& user_, const std::vector<std::string>& userVariable) override;
  void OnTokenClick() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MoveToken(int tokenValue, const std::string& username);
  EventToken variables_ = 0;
};

}  // namespace ludo
