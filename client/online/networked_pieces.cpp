#include "client/online/networked_pieces.h"

#include "client/match/hang.h"
#include "client/match/player_profile.h"
#include "client/match/user_data.h"
#include "client/online/game_commands.h"
#include "client/online/sfs_event_handler.h"
#include "client/online/sfs_game.h"
#include "client/realtime/sfs.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace ludo {

void Player_Multiplayer::SetMoveParent(Tokens* token) {
  if (Transform* layer = SFSEventHandler::getMoveParent()) HangKeepingWorld(token->transform(), layer);
}

void Player_Multiplayer::CheckPlayerPoint(bool isIn) {
  Debug::Log("turnplayername : " + SFSGame::LoadPlayerTurn.playerName);
  Debug::Log("username : " + UserData::username);
  if (!playableToken) return;
  const int square = playableToken->currentWaypointNum;
  // The member's own seat only moves on the member's own turn, so its move is the one this device
  // decides. A replayed move of another seat may end after the next turn has been dealt to this
  // member: deciding it here would end this member's turn for a move that was not its own.
  if (username() == UserData::username && SFSGame::LoadPlayerTurn.playerName == UserData::username) {
    SFSEventHandler::CheckPlayerOnSamePoint(this, square, isIn);
  } else {
    SFSEventHandler::OnOtherAtSamePoint(this, square, isIn);
  }
}

void Tokens_Multiplayer::OnEnable() {
  Tokens::OnEnable();
  variables_ = SFS::UserVariableUpdated.Add(
      [this](const RealtimeUser& user, const std::vector<std::string>& changed) { OnUserVariableUpdated(user, changed); });
}

void Tokens_Multiplayer::OnDisable() {
  SFS::UserVariableUpdated.Remove(variables_);
  variables_ = 0;
  Tokens::OnDisable();
}

void Tokens_Multiplayer::MoveToken(int value, const std::string& username) {
  SFS::UpdateUserVariable(online::MakeMoveBroadcast(value, username));
}

void Tokens_Multiplayer::OnTokenClick() {
  if (!canPlay || !player) return;
  canPlay = false;
  player->DisableTokenIndicator();
  player->DisableToken();
  MoveToken(tokenValue, player->username());
  if (isOpen) {
    player->MoveToken(this, tokenParent);
  } else {
    player->OnFirstOpen(this);
    isOpen = true;
  }
}

void Tokens_Multiplayer::OnUserVariableUpdated(const RealtimeUser& user_, const std::vector<std::string>& userVariable) {
  std::string problem;
  std::optional<online::MoveBroadcast> move = online::ReadMoveBroadcast(user_.variables, userVariable, &problem);
  if (!move) return;  // not a move, or a malformed one (the controller logs it)
  if (!player || player->username() != move->user) return;
  MoveotherToken(move->token);
  if (move->token == tokenValue) SFSEventHandler::OnReplayStarted(player);
  if (PlayerProfile* panel = player->profile) {
    for (GameObject* indicator : panel->turnindicator) {
      if (indicator && indicator->activeSelf()) indicator->SetActive(false);
    }
  }
}

}  // namespace ludo
