// GameController: runs a match on this device: pass-and-play, against the computer, or a bot table.
//
// It seats two or four seats from UserData, gives the first turn to a random seat, runs each turn
// with a visible 25 s timer (a counter from 1.0 to `turnTIme`), and after every move applies the
// landing rule: captures on unsafe squares, extra throws (a played six, a finished token, a capture),
// finishing seats and the end of the match, announced through OnPlayerWin and onGameover. One
// controller runs per match scene; seats, tokens and panels reach it through the static operations,
// which do nothing while none is running.
//
// Every decision is the rules' (rules::Table, one per match, built from the seats in turn order):
// which tokens a roll moves, what a move captures, whether the seat throws again, who finishes with
// which place, who throws next. The controller and the seats show it: timers, walks, sounds, events.
//
// How this table settles what the rules leave open:
//  - tokens of several opposing seats captured by one landing are all walked back (one after the
//    other, each drawn in its base slot once its own walk has ended) and all reset;
//  - a computer seat's dice never becomes pressable for the member;
//  - the turn timer does not run out while the turn seat is rolling, walking a token or a captured
//    token is being walked back, so every landing is judged for the seat that moved;
//  - once a turn has been ended, its dice no longer rolls while the turn is being passed on.
//
// The reporting exit LoadLobby and the result routine CallApi reach the account server through
// `ResultReport()`, which the account layer sets; without it nothing is reported.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/match/dice_sprite.h"
#include "client/match/token_color.h"
#include "client/util/interpolate.h"
#include "engine/component.h"
#include "engine/event.h"
#include "rules/table.h"

namespace ludo {

class Player;
class Tokens;
class Transform;

class GameController : public Component {
 public:
  static GameController* instance_;
  Transform* moveParent = nullptr;            // the move layer above the board
  std::vector<DiceSprite> diceSpriteList;     // the dice faces
  static int turnTIme;                        // the turn counter's end; 26
  std::vector<Player*> twoPlayers;            // board data; not read
  std::vector<Player*> fourplayers;           // the four seats in board order; opposite of i is (i+2)%4
  std::vector<Player*> currentPlayers;        // the seats in the match, in turn order
  int turnPlayerIndex = -1;
  Player* currentTurnPlayer = nullptr;        // not used
  bool breakTurn = false;                     // the running turn ends within a frame
  std::optional<Interpolate::Position> posAnim;  // the last walk-back step started; only held
  int winnerCount = 0;
  bool isGameOver = false;
  static Event<std::string, int, TokenColor> OnPlayerWin;  // name, place 1.., colour
  static Event<> onGameover;
  std::string secretKey;                      // the shared API secret for the result report

  // The result report of the account layer: (controller, username, isWinner). It shows the server's
  // message and loads "Lobby" after the answer. Empty until the account layer sets it.
  using ResultReporter = std::function<void(GameController&, const std::string&, bool)>;
  static ResultReporter& ResultReport();

  static Transform* getMoveParent();
  // The picture of the last face entry with this value; none when no entry matches.
  static std::shared_ptr<const RgbaImage> GetSprite(int num);
  // Ends the running turn at the turn routine's next frame.
  static void ShifTurn();
  // The landing rule, called by a seat at the end of every move with the `place` of the square its
  // token landed on and whether the move finished that token.
  static void CheckPlayerOnSamePoint(Player* turnPlayer_, int currentWayPointIndex, bool isIn);
  // Whether the running controller's turn has been ended and is only waiting to be passed on.
  static bool IsTurnEnding();
  // The bot table's outcome: the result routine for the member (through ResultReport()).
  static void CallApi(bool isWin);

  // Loads "Lobby" at once.
  void BackToLobby();
  // The match screen's exit: while a match is running it is reported as lost for the member
  // (ResultReport(), which returns to the lobby after the answer); otherwise "Lobby" at once.
  void LoadLobby();
  // The result routine: hands the report to the account layer.
  void OnPlayerWinAPI(const std::string& username, bool isWinner);

  // Gives the seat at `index` of currentPlayers the turn.
  void OnTurnDistribute(int index);
  void OnTurnOver();
  void RestartTurn();
  // Whether the walk-back of a captured token is running.
  bool IsWalkingBack() const;
  // The match's rules and their state. Seats play by it; a test may set up a position on it.
  rules::Table& table() { return table_; }
  // The seat of currentPlayers with this number in the rules (its colour); none if not seated.
  Player* SeatOf(int rulesSeat) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct Capture {
    Tokens* token;
    std::vector<Transform*> path;
  };
  void StartMatch();
  void Landing(Player* turnPlayer_, int place, bool isIn);
  void StartTurnRoutine(Player* player);
  Routine Turn(Player* player);
  Routine WalkBack(Player* turnPlayer_, std::vector<Capture> captures);
  bool TurnSeatBusy(const Player* player) const;

  bool turnEnding_ = false;  // between the end of a turn and the next turn's start
  RoutineHandle walkBack_;
  rules::Table table_;
};

}  // namespace ludo
