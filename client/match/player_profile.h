// PlayerProfile: a seat's panel: its name, the turn ring filled by the turn timer, the turn
// indicators, and the dice, a button whose image shows the current face.
//
// Pressing the dice on the seat's turn rolls it: 0.5 s of random faces, then 0.5 s on the result.
// The result goes to the seat's rules (its rules::Table): the third-six rule (from the third six of
// a turn on, every roll of that turn is drawn from 1 to 5) and the open-or-six rule (a seat with no
// token out needs a six). An accepted
// value goes to the seat; one that cannot be played ends the turn through the controller.
//
// The online panel derives from this class and overrides the two virtual operations, declared in
// their slot order: OnDiceClick, OnShiftTurn.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "base/rgba_image.h"

namespace ludo {

class Button;
class GameObject;
class Image;
class Player;
class Text;
enum class TokenColor : int;

class PlayerProfile : public Component {
 public:
  Text* usernameText = nullptr;
  Text* amountText = nullptr;                  // present on the panel; nothing writes it
  Button* diceButton = nullptr;                // the dice; its object carries the face Image
  Player* player = nullptr;
  Image* turnImage = nullptr;                  // the turn ring
  std::vector<GameObject*> turnindicator;      // shown when the turn starts, hidden on a press
  GameObject* dice_ = nullptr;                 // shown beside the seat during its turn
  std::shared_ptr<const RgbaImage> defaultDiceImage;  // the face at the start of each turn
  int sixCount = 0;                            // sixes since the turn began, as the rules count them
  GameObject* dice = nullptr;                  // shown once the seat joins the match

  // Slot 1: the dice's click, also the computer seat's own press. Refused when it is not the
  // seat's turn or the turn is already ending; otherwise hides the indicators, plays "diceMove"
  // and (re)starts the roll.
  virtual void OnDiceClick();
  // Slot 2: the rolled value cannot be played; the turn passes (GameController::ShifTurn).
  virtual void OnShiftTurn();

  void OnSoundPlayed();
  // Shows `dice_` if it is hidden.
  void OnDiceShow();
  // Tints the turn ring in the seat's colour.
  void ChangeTunImageColor();
  // The open-or-six rule for a rolled value (the seat's movable tokens); 0 does nothing.
  void CheckToken(int number);
  // Press-animation hook of the dice: locks the button. Nothing in the match calls it.
  void OnDiceAnimStart();

  // The dice button's image shows `face` (none: no picture).
  void ShowDiceFace(const std::shared_ptr<const RgbaImage>& face);
  // Whether a roll of this panel is still running.
  bool IsRolling() const;

  // The ring's tint for each seat colour.
  static Color TurnTint(TokenColor color);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Roll();
  EventToken click_ = 0;
  RoutineHandle roll_;
};

}  // namespace ludo
