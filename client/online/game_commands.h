// The Ludo extension's commands and user variables as plain values: what each server command
// carries once it has been checked, and the payloads this client sends. No engine and no network:
// the protocol handler and the online seat hand data objects in and out, and everything about keys
// and types lives here.
//
// Every reader checks its command first: a key that is missing, or that holds a value of another
// kind than the protocol's, makes the reader return nothing and say which key was wrong in
// `problem`, so the caller can ignore the command with a log line instead of acting on made-up
// values. Parallel arrays must have equal lengths.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/data_object.h"

namespace ludo::online {

// Command and variable names, spelled as on the wire.
namespace Cmd {
inline constexpr char kJoinTable[] = "JoinTable";
inline constexpr char kWaitCounter[] = "WaitCounter";
inline constexpr char kInfo[] = "Info";
inline constexpr char kTurnStatus[] = "TurnStatus";
inline constexpr char kDiceNumber[] = "DiceNumber";
inline constexpr char kWinner[] = "winner";
inline constexpr char kPlayCom[] = "PlayCom";
inline constexpr char kOnPlayerWin[] = "OnPlayerWin";
inline constexpr char kBetPlaced[] = "BetPlaced";
inline constexpr char kFairDice[] = "FairDice";
inline constexpr char kClientSeed[] = "ClientSeed";
inline constexpr char kFairDiceReveal[] = "FairDiceReveal";
inline constexpr char kTableState[] = "TableState";
}  // namespace Cmd
namespace Var {
inline constexpr char kToken[] = "Token";
inline constexpr char kUser[] = "user";
inline constexpr char kTurnOver[] = "turnOver";
inline constexpr char kRestartTurn[] = "RestartTurn";
}  // namespace Var

// "JoinTable" answer: a table was dealt (status true) in the room `gamename`.
struct JoinTableAnswer {
  bool status = false;
  std::string gamename;  // set when status is true
};
// "Info": the players at the table and their seat indexes (parallel).
struct TableInfo {
  std::vector<std::string> username;
  std::vector<int> seatIndex;
  int totalPlayer = 0;
};
// "TurnStatus": whose turn and for how many seconds.
struct TurnInfo {
  std::string playerName;
  int turnTimer = 0;
};
// "DiceNumber": the value the server rolled for a player.
struct DiceInfo {
  std::string username;
  int diceNumber = 0;
};
// "winner": the final finishing order (parallel arrays).
struct WinInfo {
  std::vector<std::string> username;
  std::vector<int> winnerCount;
  std::vector<int> colorIndex;
};
// "FairDiceReveal": the table's server seed (hex) and every member's seed as "name=seed".
struct FairReveal {
  std::string serverSeed;
  std::vector<std::string> seeds;
};
// "TableState": where a table stands, for a device that comes back to it. Four token steps per
// member, in the order of `username` (-1 in the base, 0 the entry square ... 56 home). The fair-dice
// position (the commitment, the number of the next throw and the sixes of the running turn) comes
// with it from servers that send it; `commit` is empty when they did not.
struct TableStateInfo {
  std::vector<std::string> username;
  std::vector<int> tokens;
  std::string commit;
  int throws = 0;
  int turnSixes = 0;
};
// A move broadcast: seat `user` moved its token `token`.
struct MoveBroadcast {
  int token = -1;
  std::string user;
};

std::optional<JoinTableAnswer> ReadJoinTable(const DataObject& data, std::string* problem);
std::optional<int> ReadWaitCounter(const DataObject& data, std::string* problem);  // "Count"
std::optional<TableInfo> ReadInfo(const DataObject& data, std::string* problem);
std::optional<TurnInfo> ReadTurnStatus(const DataObject& data, std::string* problem);
std::optional<DiceInfo> ReadDiceNumber(const DataObject& data, std::string* problem);
std::optional<WinInfo> ReadWinner(const DataObject& data, std::string* problem);
std::optional<bool> ReadPlayCom(const DataObject& data, std::string* problem);  // "status"
std::optional<std::string> ReadFairDice(const DataObject& data, std::string* problem);  // "commit"
std::optional<FairReveal> ReadFairDiceReveal(const DataObject& data, std::string* problem);
// Also refuses a token array that is not four per member or a step outside -1..56, and a
// "commit" without "throws" and "turnSixes" (or any of them of another kind, or negative).
std::optional<TableStateInfo> ReadTableState(const DataObject& data, std::string* problem);

// The move broadcast in a variables update: nothing (and no problem) unless both "Token" and
// "user" are among `changed`; with both named, their values must be an int and a text.
std::optional<MoveBroadcast> ReadMoveBroadcast(const DataObject& variables,
                                               const std::vector<std::string>& changed,
                                               std::string* problem);

// Client to server.
DataObject MakeJoinTable(int totalPlayer, const std::optional<std::string>& pool);
DataObject MakeOnPlayerWin(const std::string& winPlayer, int winCount, int colorIndex);
DataObject MakeBetPlaced(const std::string& username, int tokenIndex, int lastDiceNumber, bool isPlayer);
// "Token" then "user", one update.
DataObject MakeMoveBroadcast(int tokenValue, const std::string& user);
DataObject MakeClientSeed(const std::string& seed);  // "seed"
DataObject MakeTurnOver();     // "turnOver" = true
DataObject MakeRestartTurn();  // "RestartTurn" = true

}  // namespace ludo::online
