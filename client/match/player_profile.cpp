#include "client/match/player_profile.h"

#include "client/match/game_controller.h"
#include "client/match/player.h"
#include "client/match/sound_keys.h"
#include "client/match/tokens.h"
#include "client/shell/audio_player.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {
constexpr double kSpinSeconds = 0.5;
constexpr double kSettleSeconds = 0.5;

int Draw(int min, int maxExclusive) {
  Runtime* runtime = Runtime::Current();
  return runtime ? runtime->random().Range(min, maxExclusive) : min;
}
}  // namespace

void PlayerProfile::OnDiceClick() {
  if (!player || !player->isMyturn()) return;
  // A turn that has been ended (a value that could not be played, a finished seat) is only waiting
  // for its routine to pass it on: a press now would roll for a turn that is over.
  if (GameController::IsTurnEnding()) return;
  for (GameObject* indicator : turnindicator) {
    if (indicator && indicator->activeSelf()) indicator->SetActive(false);
  }
  OnSoundPlayed();
  StopRoutine("Roll");
  roll_ = StartRoutine(Roll(), "Roll");
}

void PlayerProfile::OnShiftTurn() { GameController::ShifTurn(); }

void PlayerProfile::OnSoundPlayed() { AudioPlayer::PlaySFX(SoundKeys::kDiceMove); }

void PlayerProfile::OnDiceShow() {
  if (dice_ && !dice_->activeSelf()) dice_->SetActive(true);
}

Color PlayerProfile::TurnTint(TokenColor color) {
  switch (color) {
    case TokenColor::RED: return {1, 0, 0, 1};
    case TokenColor::BLUE: return {0, 0, 1, 1};
    case TokenColor::GREEN: return {0, 1, 0, 1};
    case TokenColor::YELLOW: return {1, 0.92156863f, 0.015686275f, 1};
  }
  return Color::White();
}

void PlayerProfile::ChangeTunImageColor() {
  if (turnImage && player) turnImage->color = TurnTint(player->color_);
}

void PlayerProfile::ShowDiceFace(const std::shared_ptr<const RgbaImage>& face) {
  if (!diceButton) return;
  if (Image* image = diceButton->gameObject().GetComponent<Image>()) image->sprite = face;
}

bool PlayerProfile::IsRolling() const { return roll_ && IsRunning(roll_); }

void PlayerProfile::OnDiceAnimStart() {
  if (diceButton) diceButton->interactable = false;
}

Routine PlayerProfile::Roll() {
  if (diceButton) diceButton->interactable = false;
  int value = 0;
  double elapsed = 0;
  while (elapsed < kSpinSeconds) {
    elapsed += Time::deltaTime();
    value = Draw(1, 7);
    ShowDiceFace(GameController::GetSprite(value));
    co_await NextFrame{};
  }
  if (value == 6) ++sixCount;
  if (sixCount >= 3) {
    value = Draw(1, 6);
    ShowDiceFace(GameController::GetSprite(value));
  }
  co_await WaitSeconds{kSettleSeconds};
  roll_ = {};
  CheckToken(value);
}

void PlayerProfile::CheckToken(int number) {
  if (number == 0 || !player) return;
  bool playable = false;
  for (Tokens* token : player->tokens) {
    playable = playable || static_cast<int>(token->wayPoints.size()) >= number;
  }
  if (playable && player->open()) {
    player->set_diceNum(number);
  } else if (playable && number == 6) {
    player->set_open(true);
    player->set_diceNum(6);
  } else {
    OnShiftTurn();
  }
}

void PlayerProfile::OnEnable() {
  if (diceButton) click_ = diceButton->onClick.Add([this] { OnDiceClick(); });
}

void PlayerProfile::OnDisable() {
  if (diceButton && click_) diceButton->onClick.Remove(click_);
  click_ = 0;
}

}  // namespace ludo
