/*
 * Moves the online table along as decoded server events arrive: the table info fills the slots, a
 * turn starts a countdown routine, a roll unlocks the owner's tokens, and a finished move runs
 * through Decide. Seats are looked up by username, so a turn, roll or state for a name without a
 * seated slot has no seat to act on. Decide looks for a capture, then for a finish, and answers
 * with a turn-over or restart message; after a capture without a finish that message waits for the
 * walk back. The static entry points reach the component through instance_.
 */
#include "client/online/sfs_event_handler.h"

#include <algorithm>

#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "client/online/game_commands.h"
#include "client/online/player_profile_multiplayer.h"
#include "client/online/running_table.h"
#include "client/online/sfs_game.h"
#include "client/realtime/sfs.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {

constexpr char kLeftZone[] = "BasicExamples";
constexpr double kCaptureStepSeconds = 0.1;  // double: 0.1f would cost a frame per step

void ShowIndicators(PlayerProfile* panel, bool show) {
  if (!panel) return;
  for (GameObject* indicator : panel->turnindicator) {
    if (indicator) indicator->SetActive(show);
  }
}

void SetDiceInteractable(Player* seat, bool interactable) {
  if (seat->profile && seat->profile->diceButton) seat->profile->diceButton->interactable = interactable;
}

// All four tokens have run their path: known as soon as the last move starts, even while a replayed
// walk still shows it.
bool Finished(const Player* seat) {
  // Without this test a seat that has no tokens would pass the loop below and count as finished.
  if (seat->tokens.empty()) return false;
  for (const Tokens* token : seat->tokens) {
    if (!token->wayPoints.empty()) return false;
  }
  return true;
}

}  // namespace

SFSEventHandler* SFSEventHandler::instance_ = nullptr;

Transform* SFSEventHandler::getMoveParent() { return instance_ ? instance_->moveParent : nullptr; }

void SFSEventHandler::OnEnable() {
  instance_ = this;
  winnerCount = 0;
  info_ = SFSGame::OnInfoLoaded.Add([this] { OnInfoLoaded(); });
  turn_ = SFSGame::OnTurnLoaded.Add([this] { OnTurnLoaded(); });
  dice_ = SFSGame::OnGetDice.Add([this] { OnGotDiceNumber(); });
  state_ = SFSGame::OnTableStateLoaded.Add([this] { OnTableStateLoaded(); });
  // The reader's result only decides about the log line. False with an empty problem is passed
  // over in silence; only a stated problem is worth a warning.
  variables_ = SFS::UserVariableUpdated.Add([](const RealtimeUser& user, const std::vector<std::string>& changed) {
    std::string problem;
    if (!online::ReadMoveBroadcast(user.variables, changed, &problem) && !problem.empty()) {
      Debug::LogWarning("ignored a move from " + user.name + ": " + problem);
    }
  });
  // Lets the next table info choose the slots afresh, even when this component is enabled a second
  // time.
  isSet = false;
}

void SFSEventHandler::OnDisable() {
  SFSGame::OnInfoLoaded.Remove(info_);
  SFSGame::OnTurnLoaded.Remove(turn_);
  SFSGame::OnGetDice.Remove(dice_);
  SFSGame::OnTableStateLoaded.Remove(state_);
  SFS::UserVariableUpdated.Remove(variables_);
  info_ = turn_ = dice_ = variables_ = state_ = 0;
}

void SFSEventHandler::OnDestroy() {
  // The comparison keeps an older handler, destroyed late, from clearing the pointer a newer one
  // has already set.
  if (instance_ == this) instance_ = nullptr;
}

// ---- Seats ----

void SFSEventHandler::SetPlayer() {
  // With two players the member's own seat, found by colour, always becomes slot 0 with server
  // number 1, and the other becomes slot 1 with number 2. The slots are copies, so renumbering
  // them leaves fourPlayers as it was, but the Player objects are shared. If no colour matches,
  // slot 0 keeps a null player, which the loops over players skip.
  if (SFSGame::LoadInfo.totalPlayer == 2) {
    players.assign(2, LoadPlayer{});
    std::size_t found = fourPlayers.size();
    for (std::size_t i = 0; i < fourPlayers.size(); ++i) {
      if (fourPlayers[i].player && fourPlayers[i].player->color_ == UserData::tokenColor) {
        found = i;
        break;
      }
    }
    if (found < fourPlayers.size()) {
      players[0] = fourPlayers[found];
      players[0].seatIndex = 1;
      players[0].player->playerType = PlayerType::Player;
    }
    // In board order the opposite seat is two places away: found 1 gives 3, and found 3 gives 1.
    // Without a colour match index 2 is taken.
    const std::size_t opposite = found < fourPlayers.size() ? (found < 2 ? found + 2 : found - 2) : 2;
    if (opposite < fourPlayers.size()) {
      players[1] = fourPlayers[opposite];
      players[1].seatIndex = 2;
      if (players[1].player) players[1].player->playerType = PlayerType::Player;
    }
  } else {
    players = fourPlayers;
  }
  Debug::Log("player loaded" + std::to_string(players.size()));
}

// The pointer leads into players, so it must not be kept across a call of SetPlayer, which
// replaces the vector's contents.
SFSEventHandler::LoadPlayer* SFSEventHandler::SlotOf(const std::string& username) {
  for (LoadPlayer& slot : players) {
    if (slot.isSeated && slot.player && slot.player->username() == username) return &slot;
  }
  return nullptr;
}

void SFSEventHandler::OnInfoLoaded() {
  // The slots are chosen once. Running SetPlayer on a later info would overwrite them and lose
  // which ones are seated.
  if (!isSet) {
    isSet = true;
    SetPlayer();
  }
  const online::TableInfo& info = SFSGame::LoadInfo;
  // The two lists run in parallel: seatIndex[i] is the seat number of username[i].
  for (std::size_t i = 0; i < info.username.size(); ++i) {
    const bool present = SlotOf(info.username[i]) != nullptr;
    Debug::Log("isPresent" + std::string(present ? "True" : "False") + "  username   : " + info.username[i]);
    if (!present) AddPlayer(info.username[i], info.seatIndex[i]);
  }
  // Arrivals are handled before departures. A newcomer given a leaver's seat number has already
  // replaced the name there, so this pass finds a listed name and leaves the slot alone.
  for (LoadPlayer& slot : players) {
    if (!slot.isSeated || !slot.player) continue;
    if (std::find(info.username.begin(), info.username.end(), slot.player->username()) != info.username.end()) continue;
    // The player has left the table: the seat and its tokens go.
    slot.isSeated = false;
    slot.player->set_username("");
    slot.player->gameObject().SetActive(false);
    for (Tokens* token : slot.player->tokens) token->gameObject().SetActive(false);
  }
}

// Seats the name in the first slot with this number that has a player. A number no slot carries
// changes nothing, and the name is tried again at the next info.
void SFSEventHandler::AddPlayer(const std::string& username, int index) {
  for (LoadPlayer& slot : players) {
    if (slot.seatIndex != index || !slot.player) continue;
    slot.player->set_username(username);
    slot.isSeated = true;
    slot.player->EnableToken();
    slot.player->gameObject().SetActive(true);
    Debug::Log("adding player : " + username);
    return;
  }
}

// ---- Turns ----

void SFSEventHandler::StopAllTurn() {
  for (LoadPlayer& slot : players) {
    Player* seat = slot.player;
    if (!seat) continue;
    seat->set_isMyturn(false);
    SetDiceInteractable(seat, false);
    if (PlayerProfile* panel = seat->profile) {
      if (panel->turnImage) panel->turnImage->gameObject().SetActive(false);
      ShowIndicators(panel, false);
      if (panel->dice_) panel->dice_->SetActive(false);
    }
    for (Tokens* token : seat->tokens) {
      token->MakeInteractable(false);
      if (token->tokenIndicator) token->tokenIndicator->SetActive(false);
    }
  }
}

void SFSEventHandler::OnTurnLoaded() {
  // Comes before the lookup, so the previous seat's controls are cleared even when the new name
  // has no slot.
  StopAllTurn();
  LoadPlayer* slot = SlotOf(SFSGame::LoadPlayerTurn.playerName);
  if (!slot) return;
  if (SFSGame::LoadPlayerTurn.playerName == UserData::username) slot->player->set_isMyturn(true);
  // A break request left over from the previous turn would otherwise end the new countdown in its
  // first frame.
  breakTurn = false;
  // Two countdowns must not overlap: the older one would run out in the middle of this turn and
  // clear its controls through StopAllTurn.
  StopRoutine(turnRoutine_);
  turnRoutine_ = StartRoutine(TurnStarting(slot->player), "TurnStarting");
}

// Opens the dice only when the turn is this member's own, then fills the turn image frame by frame
// until the time is up or breakTurn is set. A timer of zero or less skips the loop and closes the
// turn at once.
Routine SFSEventHandler::TurnStarting(Player* player) {
  double elapsed = 0;
  if (SFSGame::LoadPlayerTurn.playerName == UserData::username) SetDiceInteractable(player, true);
  PlayerProfile* panel = player->profile;
  if (panel) {
    if (panel->turnImage) panel->turnImage->gameObject().SetActive(true);
    ShowIndicators(panel, true);
    panel->OnDiceShow();
    panel->ChangeTunImageColor();
  }
  const double timer = SFSGame::LoadPlayerTurn.turnTimer;
  while (elapsed < timer) {
    elapsed += Time::deltaTime();
    if (panel && panel->turnImage) {
      // With a timer of 20, five elapsed seconds give 0.25. The last frame can overshoot the
      // timer, and the clamp holds the fill at 1.
      panel->turnImage->fillAmount = static_cast<float>(std::clamp(timer > 0 ? elapsed / timer : 1.0, 0.0, 1.0));
    }
    if (breakTurn) {
      // The flag is used up here, so one request ends one countdown.
      breakTurn = false;
      StopAllTurn();
      co_return;
    }
    co_await NextFrame{};
  }
  // Running out of time only clears the controls on this device; no message goes to the server
  // from here.
  breakTurn = false;
  StopAllTurn();
}

void SFSEventHandler::OnGotDiceNumber() {
  const online::DiceInfo& dice = SFSGame::LoadDiceNumber;
  LoadPlayer* slot = SlotOf(dice.username);
  if (!slot) return;
  // Gives null when the seat has no panel or one of another type. The member's own tokens are
  // still unlocked in that case; only the dice display is left out.
  auto* panel = dynamic_cast<PlayerProfile_Multiplayer*>(slot->player->profile);
  if (dice.username == UserData::username) {
    if (panel) panel->OnGetDiceNumber(dice.diceNumber);
    for (Tokens* token : slot->player->tokens) token->MakeInteractable(true);
  } else if (panel) {
    panel->OnOtherDiceAnim(dice.diceNumber);
  }
}

void SFSEventHandler::OnTableStateLoaded() {
  const online::TableStateInfo& state = SFSGame::LoadTableState;
  // Walks back still in progress would go on moving tokens after they have been placed from the
  // server's state, so they stop first.
  StopRoutine("Anim");
  if (posAnim) posAnim->Stop();
  for (std::size_t i = 0; i < state.username.size(); ++i) {
    LoadPlayer* slot = SlotOf(state.username[i]);
    if (!slot) continue;
    Player* seat = slot->player;
    for (Tokens* token : seat->tokens) {
      // The tokens list holds four entries for each username, in the same order: seat 1 with
      // tokenValue 2 reads entry 1 * 4 + 2 = 6. A value outside 0 to 3 would reach into another
      // seat's entries.
      if (token->tokenValue < 0 || token->tokenValue > 3) continue;
      seat->PlaceToken(token, state.tokens[i * 4 + static_cast<std::size_t>(token->tokenValue)]);
    }
    // Marks the seat without raising OnPlayerWin here, and Decide will not announce a seat that is
    // already marked.
    if (Finished(seat) && !seat->isWinner()) seat->set_isWinner(true);
  }
  Debug::Log("table redrawn as the server has it");
}

// ---- The end of a move ----

std::optional<SFSEventHandler::Capture> SFSEventHandler::FindCapture(Player* turnPlayer, int currentWayPointIndex) {
  std::optional<Capture> capture;
  for (LoadPlayer& slot : players) {
    Player* seat = slot.player;
    if (!slot.isSeated || !seat || seat->key == turnPlayer->key) continue;
    Debug::Log("player_ key : " + seat->key);
    for (Tokens* token : seat->tokens) {
      if (token->currentWaypointNum != currentWayPointIndex || token->isSafe) continue;
      Capture found;
      // The points of the walk are taken before ResetToken puts the token back in its base.
      found.points = token->ResetPosition();
      found.token = token;
      // The token is back in its base at once; the walk back only shows it. So the captured seat's
      // next move is judged from its base even while the walk is still showing.
      token->ResetToken();
      capture = std::move(found);
      break;
    }
  }
  Debug::Log(std::string("captured : ") + (capture ? "True" : "False"));
  return capture;
}

void SFSEventHandler::CheckPlayerOnSamePoint(Player* turnPlayer, int currentWayPointIndex, bool isIn) {
  if (instance_ && turnPlayer) instance_->Decide(turnPlayer, currentWayPointIndex, isIn);
}

void SFSEventHandler::Decide(Player* turnPlayer, int currentWayPointIndex, bool isIn) {
  Debug::Log("turn Key : " + turnPlayer->key);
  Debug::Log("currentWayPointIndex : " + std::to_string(currentWayPointIndex));
  // Done before the finish is judged, so a move that both captures and finishes still sends the
  // other token back.
  std::optional<Capture> capture = FindCapture(turnPlayer, currentWayPointIndex);
  if (Finished(turnPlayer) && !turnPlayer->isWinner()) {
    // The place counts every seated seat that has finished, as this device has seen them all.
    int place = 0;
    // The turn player's own seat is counted too: with one seat already finished, the place is 2.
    for (const LoadPlayer& slot : players) place += slot.isSeated && slot.player && Finished(slot.player) ? 1 : 0;
    winnerCount = place;
    OnPlayerWin.Invoke(turnPlayer->username(), place, turnPlayer->color_);
    turnPlayer->set_isWinner(true);
    // The false means no restart after the walk: a seat that has just finished gets no extra
    // throw, and the turn is passed on at once.
    if (capture) StartRoutine(Anim(std::move(*capture), turnPlayer, false), "Anim");
    ShifTurn();
    // In a table of four the third finisher meets this, as 3 >= 4 - 1. It is only logged.
    if (winnerCount >= SFSGame::LoadInfo.totalPlayer - 1) Debug::Log("gameover!!");
    return;
  }
  if (capture) {
    // From here Anim resets the turn and sends the restart, so this path must return before the
    // code below does either.
    StartRoutine(Anim(std::move(*capture), turnPlayer, true), "Anim");
    return;
  }
  turnPlayer->OnResetOnTurn();
  // Read after OnResetOnTurn, so the extra throw for a six relies on that call leaving diceNum as
  // it was.
  if (isIn || turnPlayer->diceNum() == 6) {
    RestartTurn();
  } else {
    ShifTurn();
  }
}

// Takes the token's currentWaypointNum as the landing square, so it must already hold the move's
// end when the walk begins. A move without a walk is left to OnOtherAtSamePoint.
void SFSEventHandler::OnReplayStarted(Player* seat) {
  if (!instance_ || !seat || !seat->playableToken || !seat->IsWalking()) return;
  if (std::optional<Capture> capture = instance_->FindCapture(seat, seat->playableToken->currentWaypointNum)) {
    instance_->StartRoutine(instance_->Anim(std::move(*capture), seat, false), "Anim");
  }
}

void SFSEventHandler::OnOtherAtSamePoint(Player* turnPlayer, int currentWayPointIndex, bool) {
  if (!instance_ || !turnPlayer) return;
  // A replayed walk's capture was made when it started; this finds one only for a move without a
  // walk (a token brought onto the board).
  if (std::optional<Capture> capture = instance_->FindCapture(turnPlayer, currentWayPointIndex)) {
    // The false keeps this device from sending a restart, which is up to the turn's owner.
    instance_->StartRoutine(instance_->Anim(std::move(*capture), turnPlayer, false), "Anim");
  }
}

// The capture is taken by value because the routine outlives its caller's local variable.
Routine SFSEventHandler::Anim(Capture capture, Player* turnPlayer, bool isRestart) {
  co_await NextFrame{};
  Transform& token = capture.token->transform();
  // The points run from the base outwards, so they are walked backwards. Each step starts from the
  // token's present position; six points take about 0.6 seconds.
  for (auto it = capture.points.rbegin(); it != capture.points.rend(); ++it) {
    if (posAnim) posAnim->Stop();
    posAnim.emplace(token, token.position(), (*it)->position(), static_cast<float>(kCaptureStepSeconds));
    co_await WaitSeconds{kCaptureStepSeconds};
  }
  if (posAnim) posAnim->Stop();
  // Puts the token exactly on the first point, wherever the last step was stopped.
  if (!capture.points.empty()) token.SetPosition(capture.points.front()->position());
  turnPlayer->OnResetOnTurn();
  // Sent only now, so the server is not asked for the next throw while the walk is still showing.
  if (isRestart) RestartTurn();
}

void SFSEventHandler::ShifTurn() { SFS::UpdateUserVariable(online::MakeTurnOver()); }

void SFSEventHandler::RestartTurn() { SFS::UpdateUserVariable(online::MakeRestartTurn()); }

void SFSEventHandler::OnResetToken(Tokens* playerToken) {
  if (playerToken) playerToken->ResetToken();
}

void SFSEventHandler::OnLoadLobby() {
  RunningTable::End();  // left on purpose: nothing to come back to
  const auto failed = [](const std::string& error) { Debug::Log("error : " + error); };
  // Passed on as the success callback of LeaveRoom, so the zone is switched only once the room is
  // left, and the lobby loads only once the zone has changed. A failure is logged and the scene
  // stays. The error handler is captured by value because the callbacks may run after this
  // function has returned.
  const auto switchZone = [failed] {
    SFS::SwitchZone(
        kLeftZone,
        [] {
          if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
        },
        failed);
  };
  if (!SFS::userLoggedIn) {
    // Away from the table (its connection lost, perhaps coming back): there is nothing to leave on
    // the server, which gives the seat up after its grace period. An attempt to come back that is
    // still connecting is dropped with its connection.
    if (SFS::connectedToServer) {
      SFS::Disconnect();
    } else {
      SFS::resetConnection();
    }
    if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
    return;
  }
  // A table whose room could not be joined (it ended before this member came in) has no room to
  // leave; the way out is still open.
  if (!SFS::currentRoom()) return switchZone();
  SFS::LeaveRoom(SFS::currentRoom(), switchZone, failed);
}

}  // namespace ludo
