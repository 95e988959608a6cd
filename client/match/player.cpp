/*
 * Plays one seat's part of a move. A thrown value enters through set_diceNum, which asks the rules
 * what can move and then clicks a token, waits for the person, or gives the turn away. The chosen
 * token enters the board through OnFirstOpen or walks through MoveToken; both have the move judged
 * first, keep the verdict in lastMove_, and report the landing through CheckPlayerPoint, where the
 * controller reads that verdict. Squares pass from a token's wayPoints (ahead) to its
 * reversePoints (behind), and the two must change together.
 */
#include "client/match/player.h"

#include "client/match/game_controller.h"
#include "client/match/hang.h"
#include "client/match/player_profile.h"
#include "client/match/sound_keys.h"
#include "client/match/tokens.h"
#include "client/match/waypoint.h"
#include "client/shell/audio_player.h"
#include "client/util/delayed.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/particle_effect.h"
#include "engine/ui/text.h"
#include "rules/table.h"

namespace ludo {
namespace {
// Waits are in double: 0.2f is a little more than 0.2 and would cost a frame.
constexpr double kStepSeconds = 0.2;
constexpr double kEnterSeconds = 0.4;
constexpr float kComPressSeconds = 1.0f;

// Asks the table to play the current value with this token. Without a table the move is the
// tokens' own (a replay of a move judged elsewhere). Returns the squares to walk, 0 when refused.
int JudgeMove(rules::Table* table, int seat, Tokens* token, int value, rules::MoveResult& result) {
  if (!table) {
    // Emptied so that the landing does not show the captures of an earlier move again.
    result = {};
    // Leaving the base takes one square whatever the value; a token on the board takes as many
    // squares as the value.
    return rules::CanMoveFrom(token->step(), value) ? (token->step() == rules::kBase ? 1 : value) : 0;
  }
  // This plays the move in the table, so it must run once per move, before anything is drawn.
  result = table->Move(seat, token->tokenValue);
  if (!result.legal) {
    Debug::Log("the rules refused a move of token " + std::to_string(token->tokenValue));
    return 0;
  }
  return result.walkedCount;
}
}  // namespace

void Player::set_username(const std::string& value) {
  username_ = value;
  if (profile && profile->usernameText) profile->usernameText->text = value;
}

void Player::set_isMyturn(bool value) {
  isMyturn_ = value;
  Button* dice = profile ? profile->diceButton : nullptr;
  if (playerType == PlayerType::Player && dice) dice->interactable = value;
  if (!value) return;
  // Each turn or extra throw starts with the default face instead of the last value.
  if (profile) profile->ShowDiceFace(profile->defaultDiceImage);
  if (playerType == PlayerType::COM) {
    if (dice) dice->interactable = false;
    // The press re-checks the turn, so a press arriving after the turn has passed does nothing.
    PlayerProfile* panel = profile;
    Delayed::Function([panel] { if (panel) panel->OnDiceClick(); }, kComPressSeconds);
  }
}

void Player::set_isWinner(bool value) {
  isWinner_ = value;
  if (winParticle) {
    winParticle->gameObject().SetActive(true);
    winParticle->Play();
  }
}

rules::TokenSet Player::MovableTokens(int value) const {
  if (table) return table->Movable(rulesSeat(), value);
  rules::TokenSet set;
  for (const Tokens* token : tokens) {
    // Without a table each token is tested by its own step alone; where the other tokens stand
    // plays no part.
    if (!token->home && rules::CanMoveFrom(token->step(), value)) set.Add(token->tokenValue);
  }
  return set;
}

void Player::set_diceNum(int value) {
  diceNum_ = value;
  const rules::TokenSet movable = MovableTokens(value);
  std::vector<Tokens*> candidates;
  for (Tokens* token : tokens) {
    if (!movable.Has(token->tokenValue)) continue;
    if (value == 6) {
      token->OnOpen(6);
    } else {
      token->OnPlayerble(value);
    }
    // The marking calls above have the last word: a token the rules allow still needs canPlay to
    // be chosen.
    if (token->canPlay) candidates.push_back(token);
  }
  if (candidates.empty()) {
    if (profile) profile->OnShiftTurn();
    return;
  }
  if (playerType == PlayerType::Player) {
    // A lone choice is played at once. With two or more, the method returns and the turn timer
    // runs on until the person clicks.
    if (candidates.size() == 1) {
      candidates[0]->MakeInteractable(false);
      candidates[0]->OnTokenClick();
    }
    return;
  }
  Runtime* runtime = Runtime::Current();
  // A computer seat picks at random among the movable tokens, or takes the first when there is no
  // runtime.
  const int pick = runtime ? runtime->random().Range(0, static_cast<int>(candidates.size())) : 0;
  candidates[static_cast<std::size_t>(pick)]->OnTokenClick();
}

void Player::MoveToken(Tokens* token, Transform* parent) {
  tokenParent = parent;
  playableToken = token;
  // Cleared before the early returns, so a refused move leaves no old squares behind.
  movePoints.clear();
  if (token->step() == rules::kBase) return;
  // Uses the stored dice value, so set_diceNum must have run for this throw.
  const int d = JudgeMove(table, rulesSeat(), token, diceNum_, lastMove_);
  if (d <= 0 || static_cast<int>(token->wayPoints.size()) < d) return;
  // With d = 3 and squares a to e ahead, a, b and c become the walk and are added to
  // reversePoints, d and e stay ahead, and an index of 5 becomes 8. The copy must come before the
  // erase.
  movePoints.assign(token->wayPoints.begin(), token->wayPoints.begin() + d);
  token->currentIndex += d;
  for (Waypoint* square : movePoints) token->reversePoints.push_back(&square->transform());
  token->wayPoints.erase(token->wayPoints.begin(), token->wayPoints.begin() + d);
  Waypoint* destination = movePoints.back();
  // The token's state already describes the destination while the walk is still being drawn.
  token->isSafe = destination->isSafe;
  token->currentWaypointNum = destination->place;
  playbleTokenPlace = &destination->transform();
  token->moving = true;
  walk_ = StartRoutine(Walk(), "Walk");
}

Routine Player::Walk() {
  Tokens* token = playableToken;
  SetMoveParent(token);
  // Copied: a move started from the landing rule may refill movePoints while this walk ends.
  const std::vector<Waypoint*> squares = movePoints;
  Transform* destination = playbleTokenPlace;
  for (Waypoint* square : squares) {
    if (token->posAnim) token->posAnim->Stop();
    // Each step starts from where the token is now, so a frame of lag does not add up. A six takes
    // 1.2 s.
    token->posAnim.emplace(token->transform(), token->transform().position(), square->transform().position(),
                           static_cast<float>(kStepSeconds));
    AudioPlayer::PlaySFX(SoundKeys::kMove);
    co_await WaitSeconds{kStepSeconds};
  }
  if (token->posAnim) token->posAnim->Stop();
  if (token->isSafe) AudioPlayer::PlaySFX(SoundKeys::kSafe);
  // Centring on the square also removes whatever distance the last step left.
  HangCentred(token->transform(), destination);
  token->moving = false;
  bool isIn = false;
  // No squares ahead means the token stands on the last one, so it is home.
  if (token->wayPoints.empty()) {
    ++totalHomeCount;
    token->home = true;
    RestartWinParticle();
    isIn = true;
  }
  // Set again because CheckPlayerPoint reads it and it may have changed during the walk.
  playableToken = token;
  // Cleared before the landing is reported, so the seat no longer counts as walking when the next
  // turn or throw starts.
  walk_ = {};
  CheckPlayerPoint(isIn);
}

void Player::RestartWinParticle() {
  if (!winParticle) return;
  GameObject& object = winParticle->gameObject();
  // Switched off first so that the next line is a real activation even when the effect was already
  // showing.
  if (object.activeSelf()) object.SetActive(false);
  object.SetActive(true);
  winParticle->Play();
}

void Player::OnFirstOpen(Tokens* token) {
  playableToken = token;
  if (token->wayPoints.empty() || token->step() != rules::kBase) return;
  // Entry is always judged as a six and must cover exactly one square; anything else leaves the
  // token in its base.
  if (JudgeMove(table, rulesSeat(), token, 6, lastMove_) != 1) return;
  Waypoint* entry = token->wayPoints.front();
  token->isSafe = entry->isSafe;
  token->currentWaypointNum = entry->place;
  token->reversePoints.push_back(&entry->transform());
  token->wayPoints.erase(token->wayPoints.begin());
  if (token->posAnim) token->posAnim->Stop();
  token->posAnim.emplace(token->transform(), token->transform().position(), entry->transform().position(),
                         static_cast<float>(kEnterSeconds));
  posAnim = token->posAnim;
  Transform* square = &entry->transform();
  // Only while the token still stands there: a capture, or a board redrawn from the server, may have
  // put it elsewhere meanwhile.
  Delayed::Function(
      [token, square] {
        if (!token->reversePoints.empty() && token->reversePoints.back() == square) HangCentred(token->transform(), square);
      },
      static_cast<float>(kEnterSeconds));
  token->currentIndex = 0;
  // Reported at once, while the 0.4 s slide is still running, so the next throw need not wait for
  // it.
  CheckPlayerPoint(false);
}

void Player::OnResetOnTurn() {
  for (Tokens* token : tokens) {
    token->OnReset();
    token->canPlay = false;
  }
}

void Player::OnResetPlayerToken() {
  bool any = false;
  for (Tokens* token : tokens) any = any || token->isOpen;
  open_ = any;
}

void Player::EnableToken() {
  for (Tokens* token : tokens) token->gameObject().SetActive(true);
  if (profile && profile->dice) profile->dice->SetActive(true);
}

void Player::DisableTokenIndicator() {
  for (Tokens* token : tokens) {
    if (token->tokenIndicator) token->tokenIndicator->SetActive(false);
  }
}

void Player::DisableToken() {
  for (Tokens* token : tokens) {
    token->MakeInteractable(false);
    token->canPlay = false;
  }
}

void Player::PlaceToken(Tokens* token, int step) {
  // The highest step accepted is the last square of the route, which makes the token home.
  if (!token || step < rules::kBase || step >= static_cast<int>(wayPoints.size())) return;
  // Stops the seat's walk even if another token is walking; that walk then reports no landing.
  if (walk_) {
    StopRoutine(walk_);
    walk_ = {};
    if (playableToken) playableToken->moving = false;
  }
  if (token->posAnim) token->posAnim->Stop();
  token->moving = false;
  token->canPlay = false;
  token->OnReset();
  // First square not yet reached. For step 5, squares 0 to 5 go behind the token after its base
  // slot, seven entries in all, and square 6 onwards stays ahead.
  const auto ahead = wayPoints.begin() + (step + 1);
  token->reversePoints.assign(1, token->startPoition);
  for (auto it = wayPoints.begin(); it != ahead; ++it) token->reversePoints.push_back(&(*it)->transform());
  token->wayPoints.assign(ahead, wayPoints.end());
  token->isOpen = step != rules::kBase;
  // The index is 0 both in the base and on the first square; isOpen tells the two apart.
  token->currentIndex = step < 0 ? 0 : step;
  token->home = token->wayPoints.empty();
  if (step == rules::kBase) {
    token->currentWaypointNum = -1;
    token->isSafe = false;
    HangCentred(token->transform(), token->startPoition);
  } else {
    Waypoint* square = wayPoints[static_cast<std::size_t>(step)];
    token->currentWaypointNum = square->place;
    token->isSafe = square->isSafe;
    HangCentred(token->transform(), &square->transform());
  }
  // Counted afresh, because the token may have been moved out of home as well as into it. The
  // rules table is not touched here.
  totalHomeCount = 0;
  for (const Tokens* t : tokens) totalHomeCount += t->home ? 1 : 0;
  OnResetPlayerToken();
}

bool Player::IsWalking() const { return walk_ && IsRunning(walk_); }

void Player::OnEnable() {
  // Each token gets its own copy to use up, while the seat's list stays whole for PlaceToken.
  for (Tokens* token : tokens) token->wayPoints = wayPoints;
  for (Tokens* token : tokens) token->reversePoints.assign(1, token->startPoition);
  totalHomeCount = 0;
}

void Player::SetMoveParent(Tokens* token) {
  // Without a running controller or a move layer the token keeps its parent while it walks.
  if (Transform* layer = GameController::getMoveParent()) HangKeepingWorld(token->transform(), layer);
}

void Player::CheckPlayerPoint(bool isIn) {
  if (!playableToken) return;
  GameController::CheckPlayerOnSamePoint(this, playableToken->currentWaypointNum, isIn);
}

}  // namespace ludo
