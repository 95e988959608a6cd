// SFSGame: the protocol handler of the online match scene. On activation it joins the room the game
// server dealt (ZoneManager::gameRoom) and from then on decodes the server's commands: each one is
// checked (game_commands.h), stored in its static holder and announced by its event; a command
// with a missing key or a value of another kind is ignored with a log line. It drives the wait
// panel ("WaitCounter", hidden again by the first "TurnStatus") and hands the member over to a
// table against the computer when the server offers one ("PlayCom"): leave the room, switch to the
// zone "BasicExamples", drop the session host, load "MultiplayerBot" with the bot-table flags.
//
// The holders are process-wide and keep the last payload of their command across scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/match/dice_sprite.h"
#include "client/online/game_commands.h"
#include "client/online/table_dice_check.h"
#include "client/realtime/sfs.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class GameController;

class SFSGame : public Component {
 public:
  std::vector<DiceSprite> diceSpriteList;
  static SFSGame* instance_;
  GameController* localController = nullptr;  // held from the scene design; not used

  static inline Event<> OnInfoLoaded;  // after "Info"
  static inline Event<> OnTurnLoaded;  // after "TurnStatus"
  static inline Event<> OnGetDice;     // after "DiceNumber"
  static inline Event<> onWinner;      // after "winner"
  static inline Event<> OnFairDiceChecked;  // after "FairDiceReveal", once LoadFairDice holds the verdict
  static inline Event<> OnTableStateLoaded;  // after "TableState" (a device back at its table)

  static inline online::TableInfo LoadInfo;
  static inline online::TurnInfo LoadPlayerTurn;
  static inline online::DiceInfo LoadDiceNumber;
  static inline online::WinInfo LoadWinData;
  static inline fair::Verdict LoadFairDice;
  static inline online::TableStateInfo LoadTableState;

  // Dispatches one extension response on its exact command name; others are ignored.
  void OnExtensionResponseRecieved(const std::string& cmd, const DataObject& dataObject, const SFS::Room& room);
  // Sends "BetPlaced" to the current room.
  static void BetPlace(const std::string& playername, int tokenNumber, int diceNumber, bool playerFound);
  // The picture of the last face entry with this value; none when none has it or no handler runs.
  static std::shared_ptr<const RgbaImage> GetSprite(int num);

  void HandleInfo(const DataObject& dataObject);
  void HandlePlayerTurn(const DataObject& dataObject);
  void OnGetDiceNumber(const DataObject& dataObject);
  void OnWin(const DataObject& dataObject);
  void WaitCounter(const DataObject& dataObject);
  void HandleOnPlayWithComputer(const DataObject& dataObject);
  // "FairDice": keeps the commitment and sends this member's "ClientSeed" (once per table).
  void HandleFairDice(const DataObject& dataObject);
  // "FairDiceReveal": checks every turn and throw seen since the commitment.
  void HandleFairDiceReveal(const DataObject& dataObject);
  // "TableState": where the table stands for a device back at it; the dice check resumes from the
  // server's throw count (after the commitment this device kept, when it was restarted).
  void HandleTableState(const DataObject& dataObject);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  EventToken response_ = 0;
  online::TableDiceCheck dice_check_;
  bool seed_sent_ = false;
};

}  // namespace ludo
