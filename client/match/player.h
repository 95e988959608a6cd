// Player: one seat at the table: its colour and key, its path over the board, its four tokens, its
// panel (PlayerProfile) and whether a person or the computer plays it.
//
// The rules decide, the seat shows: with a table (`table`, the local match's rules::Table) the
// movable tokens, every move and what it leads to are the table's; without one (a board replaying
// moves decided elsewhere) the tokens' own steps go through the same rules (rules/token_rules.h).
//
// The seat turns an accepted dice value into highlighted tokens, picks a token by itself when there
// is nothing to choose (one candidate for a person, a uniformly random candidate for a computer
// seat), walks the chosen token square by square (0.2 s a square, "move" at each step, "safe" at the
// end on a safe square; 0.4 s to enter the board) and reports the landing to the turn controller,
// which applies captures, extra throws and winning. A token's logical state is final before its walk
// starts: the walk only shows it.
//
// The online seat derives from this class and overrides the three virtual operations, declared in
// their slot order: the enable hook (OnEnable), SetMoveParent, CheckPlayerPoint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/match/player_type.h"
#include "client/match/token_color.h"
#include "client/util/interpolate.h"
#include "engine/component.h"
#include "rules/move_result.h"
#include "rules/token_set.h"

namespace ludo {

namespace rules {
class Table;
}
class ParticleEffect;
class PlayerProfile;
class Tokens;
class Transform;
class Waypoint;

class Player : public Component {
 public:
  std::string key;                          // the seat's identity; distinct per seat
  TokenColor color_ = TokenColor::RED;
  std::vector<Waypoint*> wayPoints;         // the seat's path P, entry square first
  std::vector<Tokens*> tokens;              // the four tokens, in scan order
  std::vector<Transform*> TokenPlace;       // board data; not read
  Transform* tokensParent = nullptr;        // the base: tokens sent back hang here
  ParticleEffect* winParticle = nullptr;
  std::optional<Interpolate::Position> posAnim;  // the last entering animation; only held
  PlayerType playerType = PlayerType::Player;
  PlayerProfile* profile = nullptr;
  int totalHomeCount = 0;
  Tokens* playableToken = nullptr;          // the token being moved
  std::vector<Waypoint*> movePoints;        // the squares of the move in progress, in walking order
  Transform* tokenParent = nullptr;         // the moving token's base slot; not read
  Transform* playbleTokenPlace = nullptr;   // the destination square of the move in progress
  rules::Table* table = nullptr;            // the rules this seat plays by; none: its tokens' steps

  // The seat's number in the rules: its colour.
  int rulesSeat() const { return static_cast<int>(color_); }
  // The tokens `value` can move, by the table's rules (or the tokens' steps without a table).
  rules::TokenSet MovableTokens(int value) const;
  // What the seat's last move did, as the table judged it (legal false without a table).
  const rules::MoveResult& lastMove() const { return lastMove_; }

  const std::string& username() const { return username_; }
  // Stores the name and shows it on the panel's name label.
  void set_username(const std::string& value);
  bool isMyturn() const { return isMyturn_; }
  // A person's dice is pressable exactly during the turn; at the start of a turn the dice shows its
  // default face, and a computer seat presses its own dice 1.0 s later.
  void set_isMyturn(bool value);
  bool open() const { return open_; }
  void set_open(bool value) { open_ = value; }
  bool isWinner() const { return isWinner_; }
  // Stores the flag; shows and plays the seat's particle effect.
  void set_isWinner(bool value);
  int diceNum() const { return diceNum_; }
  // The highlight-and-choose rule: highlights the tokens this value can move, then moves the single
  // candidate (a person) or a random one (the computer), waits for a click (a person with several),
  // or ends the turn through the panel when nothing can move.
  void set_diceNum(int value);
  // Stores the value a replayed move walks by, without the highlight-and-choose rule: for a seat
  // whose move is chosen on another device.
  void SetDiceValue(int value) { diceNum_ = value; }

  // Moves an open token by the current value: its lists change at once, then the walk shows it.
  void MoveToken(Tokens* token, Transform* parent);
  // Brings a token in base onto the entry square (only on a six) and reports the landing at once.
  void OnFirstOpen(Tokens* token);
  // Every token: highlight off, scale 1, canPlay cleared.
  void OnResetOnTurn();
  // `open` becomes whether any token is out of its base.
  void OnResetPlayerToken();
  // Shows every token and the panel's `dice` object: the seat takes part in the match.
  void EnableToken();
  void DisableTokenIndicator();
  // Every token's button non-interactable, and no token playable any more with this roll: a move
  // has started, so the roll's other candidates are spent.
  void DisableToken();

  // Puts a token straight onto step `step` of the seat's path (-1: its base slot), with no walk: a
  // board redrawn as the server says it stands. A walk of the seat still showing is stopped first;
  // a step off the path is ignored.
  void PlaceToken(Tokens* token, int step);

  // Whether a token walk of this seat is still showing.
  bool IsWalking() const;

 protected:
  // Slot 1, each time the seat becomes active: every token gets a fresh copy of the path ahead and
  // just its base slot behind; no token is home.
  void OnEnable() override;
  // Slot 2: a token that starts moving hangs under the controller's move layer, its world position
  // kept, so it is drawn above the board.
  virtual void SetMoveParent(Tokens* token);
  // Slot 3: the end of a move goes to the controller's landing rule; `isIn` says the move finished
  // the token.
  virtual void CheckPlayerPoint(bool isIn);

 private:
  Routine Walk();
  void RestartWinParticle();

  std::string username_;
  bool isMyturn_ = false;
  bool open_ = false;
  bool isWinner_ = false;
  int diceNum_ = 0;
  rules::MoveResult lastMove_;
  RoutineHandle walk_;
};

}  // namespace ludo
