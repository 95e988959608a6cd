/*
 * Runs a match as a chain of turns. StartMatch picks the seats, builds the rules table and hands
 * out the first turn; the Turn routine then counts until time runs out or breakTurn is raised, and
 * OnTurnOver asks the table for the next seat. Landings come in from the seats through
 * CheckPlayerOnSamePoint and end in one of three ways: the same seat throws again, the turn is
 * broken off, or captured tokens are walked back first. The static entry points forward to
 * instance_, which is set only while a controller is enabled.
 */
#include "client/match/game_controller.h"

#include <algorithm>

#include "client/match/hang.h"
#include "client/match/on_winner.h"
#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/sound_keys.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "client/shell/audio_player.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {
constexpr double kBetweenTurnsSeconds = 0.3;
constexpr double kWalkBackStepSeconds = 0.1;  // double: 0.1f would cost a frame per step

void LoadScene(const char* name) {
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(name);
}

// Only a person presses a dice: a computer seat's dice stays locked (it presses its own).
void SetDiceInteractable(Player* seat, bool interactable) {
  if (seat->playerType != PlayerType::Player) interactable = false;
  if (seat->profile && seat->profile->diceButton) seat->profile->diceButton->interactable = interactable;
}

void ShowIndicators(PlayerProfile* panel, bool show) {
  for (GameObject* indicator : panel->turnindicator) {
    if (indicator) indicator->SetActive(show);
  }
}
}  // namespace

GameController* GameController::instance_ = nullptr;
int GameController::turnTIme = 26;
Event<std::string, int, TokenColor> GameController::OnPlayerWin;
Event<> GameController::onGameover;

GameController::ResultReporter& GameController::ResultReport() {
  // Built on first use, so the reporter can be set before a controller exists and is kept from one
  // match to the next.
  static ResultReporter report;
  return report;
}

Transform* GameController::getMoveParent() { return instance_ ? instance_->moveParent : nullptr; }

std::shared_ptr<const RgbaImage> GameController::GetSprite(int num) {
  if (!instance_) return nullptr;
  std::shared_ptr<const RgbaImage> found;
  for (const DiceSprite& sprite : instance_->diceSpriteList) {
    if (sprite.num == num) found = sprite.dice;
  }
  return found;
}

void GameController::ShifTurn() {
  // Only raises a flag: the Turn routine polls it once per frame and does the actual ending, so
  // the caller can finish its own work first.
  if (instance_) instance_->breakTurn = true;
}

void GameController::CheckPlayerOnSamePoint(Player* turnPlayer_, int currentWayPointIndex, bool isIn) {
  if (instance_ && turnPlayer_) instance_->Landing(turnPlayer_, currentWayPointIndex, isIn);
}

// breakTurn covers the time until the routine notices the request, turnEnding_ the pause after
// that, when breakTurn is already cleared again.
bool GameController::IsTurnEnding() { return instance_ && (instance_->breakTurn || instance_->turnEnding_); }

void GameController::CallApi(bool isWin) {
  if (instance_) instance_->OnPlayerWinAPI(UserData::username, isWin);
}

void GameController::BackToLobby() { LoadScene(SceneNames::kLobby); }

void GameController::LoadLobby() {
  if (OnWinner::isGameRunning && ResultReport()) {
    OnPlayerWinAPI(UserData::username, false);
    return;
  }
  LoadScene(SceneNames::kLobby);
}

void GameController::OnPlayerWinAPI(const std::string& username, bool isWinner) {
  // The condition tests whether the function holds a target; calling an empty std::function would
  // throw.
  if (ResultReporter& report = ResultReport()) {
    report(*this, username, isWinner);
  } else {
    Debug::Log("no result reporter: the match result is not sent");
  }
}

void GameController::OnEnable() {
  instance_ = this;
  winnerCount = 0;
  isGameOver = false;
  secretKey = UserData::secretKey;
}

void GameController::OnDisable() {
  // If another controller has enabled itself in the meantime, instance_ already points to that one
  // and must stay.
  if (instance_ == this) instance_ = nullptr;
}

void GameController::Start() { StartMatch(); }

void GameController::StartMatch() {
  currentPlayers.clear();
  if (UserData::totalPlayer == TotalPlayer::FOUR) {
    currentPlayers = fourplayers;
  } else if (fourplayers.size() == 4) {
    // A table of two takes the member's seat and the one opposite: index 1 pairs with 3, and index
    // 3 with 1. The member's seat comes first in turn order. When no seat has the member's colour,
    // seats 0 and 2 play.
    std::size_t i = 0;
    while (i < fourplayers.size() && fourplayers[i]->color_ != UserData::tokenColor) ++i;
    if (i == fourplayers.size()) i = 0;
    currentPlayers = {fourplayers[i], fourplayers[i < 2 ? i + 2 : i - 2]};
  }
  // Reached when the board lists no seats, or when a match for fewer than four finds a board
  // without exactly four.
  if (currentPlayers.empty()) {
    Debug::LogError("GameController: the table has no seats");
    return;
  }
  for (Player* seat : currentPlayers) seat->EnableToken();
  for (std::size_t k = 0; k < currentPlayers.size(); ++k) {
    Player* seat = currentPlayers[k];
    if (seat->color_ == UserData::tokenColor) {
      seat->set_username(UserData::username);
      seat->playerType = PlayerType::Player;
    } else if (UserData::isCom) {
      // The number is the index in turn order, so at a table of two with the member at 0 the
      // opponent is "COM1".
      seat->set_username("COM" + std::to_string(k));
      seat->playerType = PlayerType::COM;
    } else {
      seat->set_username("Player" + std::to_string(k));
      seat->playerType = PlayerType::Player;
    }
  }
  Runtime* runtime = Runtime::Current();
  const int n = static_cast<int>(currentPlayers.size());
  const int first = runtime ? runtime->random().Range(0, n) : 0;
  std::vector<int> seats;
  // The table gets the seats in the order of currentPlayers, so `first` means the same seat in
  // both.
  for (Player* seat : currentPlayers) seats.push_back(seat->rulesSeat());
  table_ = rules::Table(seats, first);
  if (table_.seatCount() == 0) Debug::LogError("GameController: the seats do not make a table");
  // Seats keep a pointer to the controller's own member, so they must not use it after the
  // controller is gone.
  for (Player* seat : currentPlayers) seat->table = &table_;
  OnTurnDistribute(first);
}

Player* GameController::SeatOf(int rulesSeat) const {
  for (Player* seat : currentPlayers) {
    if (seat->rulesSeat() == rulesSeat) return seat;
  }
  return nullptr;
}

void GameController::OnTurnDistribute(int index) {
  if (isGameOver || index < 0 || index >= static_cast<int>(currentPlayers.size())) return;
  // Every seat is cleared before the new one is set, so at most one seat has the turn; RestartTurn
  // relies on this when it stops at the first match.
  for (Player* seat : currentPlayers) {
    seat->set_isMyturn(false);
    if (seat->profile && seat->profile->dice_) seat->profile->dice_->SetActive(false);
  }
  turnPlayerIndex = index;
  Player* seat = currentPlayers[static_cast<std::size_t>(index)];
  // The table learns of the turn before the seat does, because a throw made by the seat is judged
  // against the table's turn.
  table_.SetTurn(seat->rulesSeat());
  seat->set_isMyturn(true);
  StartTurnRoutine(seat);
}

void GameController::StartTurnRoutine(Player* player) {
  // Keeps a single Turn routine alive. When RestartTurn calls this, the old timer is still
  // counting and would otherwise end the new throw early.
  StopRoutine("Turn");
  turnEnding_ = false;
  StartRoutine(Turn(player), "Turn");
}

bool GameController::TurnSeatBusy(const Player* player) const {
  return player->IsWalking() || (player->profile && player->profile->IsRolling()) || IsWalkingBack();
}

bool GameController::IsWalkingBack() const { return walkBack_ && IsRunning(walkBack_); }

Routine GameController::Turn(Player* player) {
  PlayerProfile* panel = player->profile;
  if (panel) {
    if (panel->turnImage) panel->turnImage->gameObject().SetActive(true);
    ShowIndicators(panel, true);
    panel->OnDiceShow();
    panel->ChangeTunImageColor();
  }
  // With an end of 26 the ring starts at 1/26, about 0.04 full, and is 0.5 full at counter 13. The
  // last frame can overshoot the end, hence the clamp.
  double counter = 1.0;
  const double end = turnTIme;
  while (counter < end) {
    counter += Time::deltaTime();
    if (panel && panel->turnImage) {
      panel->turnImage->fillAmount = static_cast<float>(std::clamp(counter / end, 0.0, 1.0));
    }
    // Tested before the wait, so a flag that is already up ends the turn without another frame.
    if (breakTurn) break;
    co_await NextFrame{};
  }
  // A roll or a walk still showing keeps the turn: its landing is judged for this seat.
  while (!breakTurn && TurnSeatBusy(player)) co_await NextFrame{};
  // After the last landing no turn follows, so the routine leaves without passing it on.
  if (isGameOver) co_return;
  // No wait may come between these two lines, or IsTurnEnding would be false for a moment and the
  // dice could roll again.
  breakTurn = false;
  turnEnding_ = true;
  if (panel) {
    if (panel->turnImage) panel->turnImage->gameObject().SetActive(false);
    if (panel->dice_) panel->dice_->SetActive(false);
    ShowIndicators(panel, false);
  }
  player->OnResetOnTurn();
  // An extra throw replaces this routine before it gets here, so the count is not cleared at this
  // point between throws of one turn.
  if (panel) panel->sixCount = 0;
  co_await WaitSeconds{kBetweenTurnsSeconds};
  // Must stay last: it stops the routine named "Turn", which is this one, and starts the next
  // seat's.
  OnTurnOver();
}

void GameController::OnTurnOver() {
  if (currentPlayers.empty()) return;
  // The rules pass the turn on, skipping the seats that have finished; none left: nobody gets it.
  table_.EndTurn();
  Player* next = SeatOf(table_.turnSeat());
  if (!next) return;
  // The table names seats by their rules number, while turnPlayerIndex counts positions in
  // currentPlayers, so the seat is looked up again.
  for (std::size_t i = 0; i < currentPlayers.size(); ++i) {
    if (currentPlayers[i] == next) turnPlayerIndex = static_cast<int>(i);
  }
  OnTurnDistribute(turnPlayerIndex);
}

void GameController::RestartTurn() {
  for (Player* seat : currentPlayers) {
    if (!seat->isMyturn()) continue;
    // Going through false and back to true repeats the start of a turn: default dice face,
    // unlocked button, or a new delayed press for a computer seat. EndTurn is not called, so the
    // table still has the same seat to throw.
    seat->set_isMyturn(false);
    seat->set_isMyturn(true);
    StartTurnRoutine(seat);
    return;
  }
}

void GameController::Landing(Player* turnPlayer_, int /*place*/, bool /*isIn*/) {
  // The move was judged when it started; its landing shows what the rules decided.
  const rules::MoveResult move = turnPlayer_->lastMove();
  std::vector<Capture> captures;
  for (const rules::CapturedToken& captured : move.Captured()) {
    Player* seat = SeatOf(captured.seat);
    if (!seat || captured.token >= static_cast<int>(seat->tokens.size())) continue;
    Tokens* token = seat->tokens[static_cast<std::size_t>(captured.token)];
    // ResetPosition supplies the path for the way back, which WalkBack follows from its last entry
    // to its first.
    captures.push_back({token, token->ResetPosition()});
  }
  for (Player* seat : currentPlayers) {
    for (Tokens* token : seat->tokens) token->MakeInteractable(true);
  }
  if (move.seatFinished) {
    winnerCount = move.place;
    // Raised before onGameover: OnWinner notes on this event whether the member won and reports it
    // on the other.
    OnPlayerWin.Invoke(turnPlayer_->username(), winnerCount, turnPlayer_->color_);
    turnPlayer_->set_isWinner(true);
    ShifTurn();
  }
  if (move.gameOver) {
    onGameover.Invoke();
    ShifTurn();
    isGameOver = true;
    return;
  }
  if (!captures.empty()) {
    // The rest of the landing is left to the end of WalkBack; until then IsWalkingBack holds the
    // turn timer.
    walkBack_ = StartRoutine(WalkBack(turnPlayer_, std::move(captures)), "WalkBack");
    return;
  }
  turnPlayer_->OnResetOnTurn();
  SetDiceInteractable(turnPlayer_, true);
  if (move.throwsAgain) {
    RestartTurn();
  } else {
    ShifTurn();
  }
}

Routine GameController::WalkBack(Player* turnPlayer_, std::vector<Capture> captures) {
  // Thanks to this wait the routine cannot reach its end before walkBack_ has been assigned, even
  // when the paths are empty.
  co_await NextFrame{};
  for (Capture& capture : captures) {
    Tokens* captured = capture.token;
    Transform& token = captured->transform();
    // Off its square and above the board while it walks, so no square's spreading moves it.
    captured->moving = true;
    if (moveParent) HangKeepingWorld(token, moveParent);
    // A path {p0, p1, p2} is walked p2, p1, p0, taking 0.3 s in all.
    for (auto it = capture.path.rbegin(); it != capture.path.rend(); ++it) {
      if (posAnim) posAnim->Stop();
      posAnim.emplace(token, token.position(), (*it)->position(), static_cast<float>(kWalkBackStepSeconds));
      AudioPlayer::PlaySFX(SoundKeys::kCut);
      co_await WaitSeconds{kWalkBackStepSeconds};
    }
    if (posAnim) posAnim->Stop();
    // In its base slot from now on, while the others walk.
    if (!capture.path.empty()) token.SetPosition(capture.path.front()->position());
    if (captured->player && captured->player->tokensParent) HangKeepingWorld(token, captured->player->tokensParent);
    captured->moving = false;
  }
  // Cleared before the restart so that the new turn does not count as busy with this walk.
  walkBack_ = {};
  RestartTurn();
  // Tokens are reset only once all of them have walked, so their paths and state stay as they were
  // during the walks.
  for (Capture& capture : captures) capture.token->ResetToken();
  turnPlayer_->OnResetOnTurn();
  SetDiceInteractable(turnPlayer_, true);
}

}  // namespace ludo
