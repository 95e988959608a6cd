#include "client/match/player_profile.h"

#include "client/match/game_controller.h"
#include "client/match/player.h"
#include "client/match/sound_keys.h"
#include "client/match/tokens.h"
#include "client/shell/audio_player.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "rules/table.h"
#include "rules/token_rules.h"

namespace ludo {
namespace {
constexpr double kSpinSeconds = 0.5;
constexpr double kSettleSeconds = 0.5;

int Draw(int min, int maxExclusive) {
  Runtime* runtime = Runtime::Current();
  return runtime ? runtime->random().Range(min, maxExclusive) : min;
}

// The rules draw (a replaced third six) from the engine's random source, as the faces do.
class EngineDice final : public rules::Dice {
 public:
  int Draw(int min, int maxExclusive) override { return ludo::Draw(min, maxExclusive); }
};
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
  // The face shown last is the face rolled; the rules count it and may replace a third six.
  const int face = value;
  EngineDice dice;
  if (rules::Table* table = player ? player->table : nullptr) {
    // A roll that outlived its seat's turn is nobody's: it is dropped, not given to the turn seat.
    value = player->isMyturn() && table->turnSeat() == player->rulesSeat() ? table->Roll(face, dice) : 0;
    sixCount = table->sixes();
    if (value == 0) {
      Debug::Log("the rules refused a roll: not this seat's turn, or its roll is still to be played");
      roll_ = {};
      co_return;
    }
  } else {
    value = rules::ValueOfRoll(face, sixCount, dice);
  }
  if (value != face) ShowDiceFace(GameController::GetSprite(value));
  co_await WaitSeconds{kSettleSeconds};
  roll_ = {};
  // The turn may have been given away while the dice settled; then the value is nobody's to play.
  if (player && player->table && !player->isMyturn()) {
    Debug::Log("a roll settled after its seat's turn: dropped");
    co_return;
  }
  CheckToken(value);
}

void PlayerProfile::CheckToken(int number) {
  if (number == 0 || !player) return;
  // The rules say which tokens the value moves: none (all in base without a six, or no room) and
  // the value is lost with the turn; a six that brings the first token out opens the seat.
  if (player->MovableTokens(number).empty()) {
    OnShiftTurn();
    return;
  }
  if (!player->open()) player->set_open(true);
  player->set_diceNum(number);
}

void PlayerProfile::OnEnable() {
  if (diceButton) click_ = diceButton->onClick.Add([this] { OnDiceClick(); });
}

void PlayerProfile::OnDisable() {
  if (diceButton && click_) diceButton->onClick.Remove(click_);
  click_ = 0;
}

}  // namespace ludo
