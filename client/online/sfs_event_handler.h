// SFSEventHandler: the online match's flow in the scene "Multiplayer". It turns the game server's
// decoded commands (SFSGame) into the table: the seat layout at the first "Info", players seated
// and unseated by name, the turn ring for "TurnStatus", each rolled value handed to the right seat
// panel, and, at the end of every move made on the turn owner's device, the rules the local
// controller applies (capture, finishing, extra throws) — except that the turn is never passed
// here: the owner tells the game server ("turnOver" or "RestartTurn") and waits for the next
// "TurnStatus". Other devices only replay the owner's moves and animate their captures.
//
// Only the turn owner's device decides a move: the other devices take the rolled value for the
// turn seat as it arrives and wait for the owner's broadcast, so each move is made once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/match/token_color.h"
#include "client/util/interpolate.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Player;
class Tokens;
class Transform;

class SFSEventHandler : public Component {
 public:
  // One seat slot: the number the game server gives the seat in "Info", whether a player of the
  // table sits here, and the seat.
  struct LoadPlayer {
    int seatIndex = 0;
    bool isSeated = false;
    Player* player = nullptr;
  };

  static SFSEventHandler* instance_;
  std::optional<Interpolate::Position> posAnim;  // the last step of a capture walk; only held
  Transform* moveParent = nullptr;
  std::vector<LoadPlayer> players;      // the slots in play, chosen at the first "Info"
  std::vector<LoadPlayer> twoPlayers;   // from the scene design; not used
  std::vector<LoadPlayer> fourPlayers;  // the board's four slots in board order
  static inline bool breakTurn = false;
  static inline Event<std::string, int, TokenColor> OnPlayerWin;  // name, place, colour
  static inline Event<> onGameover;                               // never raised
  int winnerCount = 0;
  bool isSet = false;

  static Transform* getMoveParent();
  // End of a move on the turn owner's device.
  static void CheckPlayerOnSamePoint(Player* turnPlayer, int currentWayPointIndex, bool isIn);
  // End of a move on any other device: only the capture is shown.
  static void OnOtherAtSamePoint(Player* turnPlayer, int currentWayPointIndex, bool isIn);
  // A replayed move of another seat has started walking: what it captures goes back to its base
  // now (its walk back starts with it), so this device's next move is judged on the board the
  // server has, however late the replayed walk ends.
  static void OnReplayStarted(Player* seat);
  // "turnOver" = true, one variable.
  static void ShifTurn();
  // "RestartTurn" = true, one variable.
  void RestartTurn();
  // The match scene's exit: leave the room, switch to "BasicExamples", load "Lobby".
  void OnLoadLobby();
  void OnResetToken(Tokens* playerToken);

  void OnInfoLoaded();
  void OnTurnLoaded();
  void OnGotDiceNumber();
  // "TableState": every token of every listed seat straight onto its square (no walk), as the
  // server's board has it; captures still showing stop.
  void OnTableStateLoaded();
  void StopAllTurn();
  // The slot whose seat carries `username`, or null.
  LoadPlayer* SlotOf(const std::string& username);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Capture {
    Tokens* token = nullptr;
    std::vector<Transform*> points;
  };
  void SetPlayer();
  void AddPlayer(const std::string& username, int index);
  // The capture search: the last unsafe token of another seated seat on the square, if any.
  std::optional<Capture> FindCapture(Player* turnPlayer, int currentWayPointIndex);
  void Decide(Player* turnPlayer, int currentWayPointIndex, bool isIn);
  Routine TurnStarting(Player* player);
  Routine Anim(Capture capture, Player* turnPlayer, bool isRestart);

  EventToken info_ = 0, turn_ = 0, dice_ = 0, variables_ = 0, state_ = 0;
  RoutineHandle turnRoutine_;
};

}  // namespace ludo
