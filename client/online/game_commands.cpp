/*
 * Translates between wire data objects and plain structs, keeping no state. A reader first runs
 * Check over the keys and kinds it needs, then tests array lengths and value ranges where the
 * command has them, and only then returns a result. The first failure ends the reader with
 * nullopt. The Make functions run the other way and put their arguments in as given, without
 * checks.
 */
#include "client/online/game_commands.h"

#include <initializer_list>
#include <utility>

namespace ludo::online {
namespace {

// The key is a borrowed pointer, so it must outlive the Check call; the callers here pass literals
// and Var constants.
struct Field {
  const char* key;
  DataKind kind;
};

// Whether `data` holds every field with its kind; otherwise `problem` names the first that does not.
bool Check(const DataObject& data, std::initializer_list<Field> fields, std::string* problem) {
  // Kinds must match exactly and nothing is converted: a "Count" sent as text is refused even if
  // it spells a number.
  for (const Field& f : fields) {
    const DataValue* value = data.Find(f.key);
    std::string text;
    if (!value) {
      text = "missing key '" + std::string(f.key) + "'";
    } else if (value->kind() != f.kind) {
      text = "key '" + std::string(f.key) + "' holds a " + std::string(DataKindName(value->kind())) + ", not a " +
             std::string(DataKindName(f.kind));
    } else {
      continue;
    }
    // A caller may pass null to go without the reason. On success problem is left untouched, so
    // the return value, not the text, tells whether the check passed.
    if (problem) *problem = std::move(text);
    return false;
  }
  return true;
}

bool SameLength(std::size_t a, std::size_t b, const char* what, std::string* problem) {
  if (a == b) return true;
  if (problem) *problem = std::string("arrays of unequal length: ") + what;
  return false;
}

}  // namespace

std::optional<JoinTableAnswer> ReadJoinTable(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"status", DataKind::kBool}}, problem)) return std::nullopt;
  JoinTableAnswer answer;
  answer.status = data.GetBool("status");
  if (answer.status) {
    // The room name is required only for a dealt table. A false status is still a valid answer
    // with gamename empty, whereas nullopt means the command was malformed.
    if (!Check(data, {{"gamename", DataKind::kText}}, problem)) return std::nullopt;
    answer.gamename = data.GetText("gamename");
  }
  return answer;
}

std::optional<int> ReadWaitCounter(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"Count", DataKind::kInt}}, problem)) return std::nullopt;
  return data.GetInt("Count");
}

std::optional<TableInfo> ReadInfo(const DataObject& data, std::string* problem) {
  if (!Check(data,
             {{"username", DataKind::kTextArray}, {"seatIndex", DataKind::kIntArray}, {"totalPlayer", DataKind::kInt}},
             problem)) {
    return std::nullopt;
  }
  TableInfo info;
  info.username = data.GetTextArray("username");
  info.seatIndex = data.GetIntArray("seatIndex");
  info.totalPlayer = data.GetInt("totalPlayer");
  // Equal lengths let the caller pair username[i] with seatIndex[i]; two names with three seats
  // are refused.
  if (!SameLength(info.username.size(), info.seatIndex.size(), "username, seatIndex", problem)) return std::nullopt;
  return info;
}

std::optional<TableStateInfo> ReadTableState(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"username", DataKind::kTextArray}, {"tokens", DataKind::kIntArray}}, problem)) {
    return std::nullopt;
  }
  TableStateInfo state;
  state.username = data.GetTextArray("username");
  state.tokens = data.GetIntArray("tokens");
  // Two usernames need exactly eight steps. Member i owns tokens[4 * i] to tokens[4 * i + 3], so
  // the second member's are 4 to 7.
  if (!SameLength(state.username.size() * 4, state.tokens.size(), "tokens, four per username", problem)) {
    return std::nullopt;
  }
  for (int step : state.tokens) {
    // Both ends are valid: -1 and 56 pass, -2 and 57 do not. One bad step refuses the whole state,
    // so no partly filled table reaches the caller.
    if (step < -1 || step > 56) {
      if (problem) *problem = "token step " + std::to_string(step) + " is off the path";
      return std::nullopt;
    }
  }
  // The presence of "commit" decides whether the dice position is read. Without it, commit, throws
  // and turnSixes keep their defaults, and the other two keys are ignored even if sent. With it,
  // all three become mandatory.
  if (data.Contains("commit")) {
    if (!Check(data, {{"commit", DataKind::kText}, {"throws", DataKind::kInt}, {"turnSixes", DataKind::kInt}},
               problem)) {
      return std::nullopt;
    }
    state.commit = data.GetText("commit");
    state.throws = data.GetInt("throws");
    state.turnSixes = data.GetInt("turnSixes");
    if (state.throws < 0 || state.turnSixes < 0) {
      if (problem) *problem = "negative throw count";
      return std::nullopt;
    }
  }
  return state;
}

std::optional<TurnInfo> ReadTurnStatus(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"username", DataKind::kText}, {"turnTimer", DataKind::kInt}}, problem)) return std::nullopt;
  // The values are placed by position, so their order must follow the members of TurnInfo:
  // playerName, then turnTimer.
  return TurnInfo{data.GetText("username"), data.GetInt("turnTimer")};
}

std::optional<DiceInfo> ReadDiceNumber(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"username", DataKind::kText}, {"DiceNum", DataKind::kInt}}, problem)) return std::nullopt;
  return DiceInfo{data.GetText("username"), data.GetInt("DiceNum")};
}

std::optional<WinInfo> ReadWinner(const DataObject& data, std::string* problem) {
  if (!Check(data,
             {{"winnerName", DataKind::kTextArray},
              {"winnerCount", DataKind::kIntArray},
              {"colorIndex", DataKind::kIntArray}},
             problem)) {
    return std::nullopt;
  }
  WinInfo win;
  win.username = data.GetTextArray("winnerName");
  win.winnerCount = data.GetIntArray("winnerCount");
  win.colorIndex = data.GetIntArray("colorIndex");
  // Comparing both arrays with username makes all three equal in length. The test stops at the
  // first mismatch, so problem describes that one.
  if (!SameLength(win.username.size(), win.winnerCount.size(), "winnerName, winnerCount", problem) ||
      !SameLength(win.username.size(), win.colorIndex.size(), "winnerName, colorIndex", problem)) {
    return std::nullopt;
  }
  return win;
}

// A false status comes back as an optional holding false, which still tests true in a condition;
// callers must dereference it to get the answer.
std::optional<bool> ReadPlayCom(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"status", DataKind::kBool}}, problem)) return std::nullopt;
  return data.GetBool("status");
}

std::optional<std::string> ReadFairDice(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"commit", DataKind::kText}}, problem)) return std::nullopt;
  return data.GetText("commit");
}

std::optional<FairReveal> ReadFairDiceReveal(const DataObject& data, std::string* problem) {
  if (!Check(data, {{"serverSeed", DataKind::kText}, {"seeds", DataKind::kTextArray}}, problem)) return std::nullopt;
  // The "name=seed" entries are handed on whole; splitting them is left to the caller.
  return FairReveal{data.GetText("serverSeed"), data.GetTextArray("seeds")};
}

std::optional<MoveBroadcast> ReadMoveBroadcast(const DataObject& variables, const std::vector<std::string>& changed,
                                               std::string* problem) {
  // The list of changed names decides whether this is a move, not the keys found in variables. The
  // order of the names and any repeats make no difference.
  bool token = false, user = false;
  for (const std::string& name : changed) {
    token = token || name == Var::kToken;
    user = user || name == Var::kUser;
  }
  // This is an ordinary update, not an error, so problem stays untouched. A caller that starts
  // with an empty problem can tell it from a malformed move, which also returns nullopt but fills
  // in the reason.
  if (!token || !user) return std::nullopt;
  if (!Check(variables, {{Var::kToken, DataKind::kInt}, {Var::kUser, DataKind::kText}}, problem)) return std::nullopt;
  return MoveBroadcast{variables.GetInt(Var::kToken), variables.GetText(Var::kUser)};
}

DataObject MakeJoinTable(int totalPlayer, const std::optional<std::string>& pool) {
  DataObject data;
  data.PutInt("totalPlayer", totalPlayer);
  // With no pool chosen the key is left out entirely, not sent with a placeholder value.
  if (pool) data.PutText("pool", *pool);
  return data;
}

DataObject MakeOnPlayerWin(const std::string& winPlayer, int winCount, int colorIndex) {
  DataObject data;
  data.PutText("winPlayer", winPlayer);
  data.PutInt("winCount", winCount);
  data.PutInt("colorIndex", colorIndex);
  return data;
}

DataObject MakeBetPlaced(const std::string& username, int tokenIndex, int lastDiceNumber, bool isPlayer) {
  DataObject data;
  data.PutText("username", username);
  data.PutInt("tokenIndex", tokenIndex);
  data.PutInt("lastDiceNumber", lastDiceNumber);
  data.PutBool("isPlayer", isPlayer);
  return data;
}

DataObject MakeMoveBroadcast(int tokenValue, const std::string& user) {
  DataObject data;
  // The keys and kinds match what ReadMoveBroadcast demands, so a change to either function must
  // be made in both.
  data.PutInt(Var::kToken, tokenValue);
  data.PutText(Var::kUser, user);
  return data;
}

DataObject MakeClientSeed(const std::string& seed) {
  DataObject data;
  data.PutText("seed", seed);
  return data;
}

DataObject MakeTurnOver() {
  DataObject data;
  // The value is fixed at true; no payload built here sets the variable back to false.
  data.PutBool(Var::kTurnOver, true);
  return data;
}

DataObject MakeRestartTurn() {
  DataObject data;
  data.PutBool(Var::kRestartTurn, true);
  return data;
}

}  // namespace ludo::online
