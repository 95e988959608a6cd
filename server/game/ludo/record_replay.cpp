/*
 * Plays a record again on a rules board and stops at the first line that disagrees with it. A
 * first pass checks that every line is an object and finds the "table" line, which gives the
 * seats, names and colours. The second pass carries the turn's member, the captures still owed by
 * the last move, and who is away or has left from line to line, so the lines must come in the
 * order they happened. An "order" line ends the replay; events without a branch are passed over.
 */
#include "server/game/ludo/record_replay.h"

#include <algorithm>
#include <map>
#include <set>

#include "rules/dice.h"
#include "rules/table.h"

namespace ludo::online {
namespace {

using nlohmann::json;

// A missing key or a value of another type gives an empty string, where a plain get would throw. A
// line without a readable event therefore matches no branch.
std::string Text(const json& line, const char* key) {
  auto it = line.find(key);
  return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The fallback of -100 lies outside the values the callers accept for seats and throws, so a
// missing number fails the same check as a wrong one.
int Int(const json& line, const char* key, int fallback = -100) {
  auto it = line.find(key);
  return it != line.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

ReplayVerdict ReplayRecord(const std::vector<json>& lines) {
  ReplayVerdict v;
  const json* head = nullptr;
  for (const json& line : lines) {
    if (!line.is_object()) {
      v.reason = "a line is not a JSON object";
      return v;
    }
    // Only the first "table" line becomes the head. The loop still runs to the end, so the replay
    // below can look up keys in any line.
    if (!head && Text(line, "event") == "table") head = &line;
  }
  if (!head || !head->contains("members") || !head->contains("colours") || !(*head)["members"].is_array() ||
      !(*head)["colours"].is_array() || (*head)["members"].size() != (*head)["colours"].size()) {
    v.reason = "the record has no readable \"table\" line";
    return v;
  }
  int seats = Int(*head, "seats");
  if (seats != 2 && seats != 4) {
    v.reason = "the record's table has no 2 or 4 seats";
    return v;
  }
  std::vector<std::string> members;
  std::map<std::string, int> colour;
  for (std::size_t i = 0; i < (*head)["members"].size(); ++i) {
    const json& name = (*head)["members"][i];
    const json& c = (*head)["colours"][i];
    // The colour is used as the board's seat number later on, so it is held to 0 up to kSeats - 1
    // here.
    if (!name.is_string() || !c.is_number_integer() || c.get<int>() < 0 || c.get<int>() >= rules::kSeats) {
      v.reason = "the record's members are not readable";
      return v;
    }
    members.push_back(name.get<std::string>());
    colour[name.get<std::string>()] = c.get<int>();
  }
  // From here on a fault means a readable record that breaks the rules: readable stays true while
  // moves_legal is still false.
  v.readable = true;

  rules::Table board(rules::Table::StandardSeats(seats, 0), 0);
  rules::SeededDice redraw(1);  // only a recorded third six would reach it, and then differ
  std::string current;
  bool again = false;
  std::vector<std::string> departed;
  std::set<std::string> away;  // connections lost, not back yet
  std::vector<std::pair<std::string, int>> captures;  // expected from the last move, in order
  bool order_seen = false;
  auto fault = [&](std::size_t at, const std::string& what) {
    v.reason = "line " + std::to_string(at + 1) + ": " + what;
    return v;
  };
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const json& line = lines[at];
    std::string event = Text(line, "event");
    std::string member = Text(line, "member");
    // Captures must follow their move directly. While one is owed, any other event is a fault,
    // even one that has no branch below.
    if (event != "capture" && !captures.empty()) return fault(at, "a capture of the move before is not recorded");
    if (event == "turn") {
      if (!colour.count(member)) return fault(at, "a turn of '" + member + "', who is not at the table");
      // When the last move gave its member another throw, the next turn line for that member
      // continues the same turn, and the board is left as it stands. In every other case the board
      // is set to the member's seat.
      if (!(member == current && again)) board.SetTurn(colour[member]);
      current = member;
      again = false;
    } else if (event == "throw") {
      int value = Int(line, "value");
      if (member != current) return fault(at, "a throw by '" + member + "', whose turn it is not");
      // The range is tested first, so Roll is never given a value outside 1 to 6. Roll must then
      // hand back the recorded value; any other result means the rules did not accept that throw.
      if (value < 1 || value > 6 || board.Roll(value, redraw) != value) {
        return fault(at, "a throw of " + std::to_string(value) + " the rules cannot give here");
      }
    } else if (event == "move") {
      int token = Int(line, "token");
      if (member != current || !colour.count(member)) return fault(at, "a move by '" + member + "', whose turn it is not");
      int seat = colour[member];
      if (!board.IsLegal(seat, token)) {
        return fault(at, "'" + member + "' moved token " + std::to_string(token) + ", which the throw cannot move");
      }
      // Legality is settled before the board changes. The squares are then compared with what the
      // board worked out, never taken from the record.
      rules::MoveResult r = board.Move(seat, token);
      if (r.fromStep != Int(line, "from") || r.toStep != Int(line, "to")) {
        return fault(at, "the move of '" + member + "' is recorded to other squares than the rules give");
      }
      ++v.moves;
      // A move that finishes the seat does not continue the turn, even if its throw would have
      // given another.
      again = r.throwsAgain && !r.seatFinished;
      for (const rules::CapturedToken& c : r.Captured()) {
        // The board names a captured token by seat, while the record names the member, so the seat
        // is turned back into a name here.
        for (const auto& [name, col] : colour) {
          if (col == c.seat) captures.emplace_back(name, c.token);
        }
      }
    } else if (event == "capture") {
      // Only the front of the list is accepted, so order counts: if the move took token 2 and then
      // token 0, a line for token 0 first is a fault.
      if (captures.empty() || captures.front() != std::make_pair(member, Int(line, "token"))) {
        return fault(at, "a capture of '" + member + "' that the move before did not make");
      }
      captures.erase(captures.begin());
    } else if (event == "leave") {
      if (!colour.count(member)) return fault(at, "'" + member + "', who is not at the table, left");
      // The leaver's tokens go back to base, so later moves are judged on a board without them.
      // The name stays in the colour map, and the order of leaving is kept for the finishing
      // order.
      for (int token = 0; token < rules::kTokens; ++token) board.SetStep(colour[member], token, rules::kBase);
      departed.push_back(member);
    } else if (event == "away" || event == "back") {
      // A lost connection and the return within the grace time: the seat stays, the board too.
      if (!colour.count(member)) return fault(at, "'" + member + "', who is not at the table, went " + event);
      if (std::find(departed.begin(), departed.end(), member) != departed.end()) {
        return fault(at, "'" + member + "' went " + event + " after leaving the table");
      }
      // The count is 1 for a member who is away and 0 otherwise, so "back" needs a 1 and "away"
      // needs a 0.
      if ((event == "back") != away.count(member)) {
        return fault(at, "'" + member + (event == "back" ? "' came back without going away" : "' went away twice"));
      }
      if (event == "away") away.insert(member);
      else away.erase(member);
    } else if (event == "order") {
      order_seen = true;
      // Finished members come first, then those still seated in table order, then the leavers with
      // the last to leave ahead. With members a, b, c, d, where c finished and b left before a,
      // the result is c, d, a, b.
      std::vector<std::string> expected;
      for (int c : board.FinishingOrder()) {
        for (const std::string& name : members) {
          if (colour[name] == c) expected.push_back(name);
        }
      }
      for (const std::string& name : members) {
        bool gone = std::find(departed.begin(), departed.end(), name) != departed.end();
        if (!gone && std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
      }
      for (auto it = departed.rbegin(); it != departed.rend(); ++it) expected.push_back(*it);
      std::vector<std::string> recorded;
      if (line.contains("order") && line["order"].is_array()) {
        // An entry that is not text becomes "?" so that it keeps its place and the lists still
        // differ in length or content.
        for (const json& name : line["order"]) recorded.push_back(name.is_string() ? name.get<std::string>() : "?");
      }
      // Every move up to here has agreed with the board, so moves_legal holds even when the order
      // does not match.
      v.moves_legal = true;
      v.order_matches = recorded == expected;
      if (!v.order_matches) {
        std::string text;
        for (const std::string& name : expected) text += (text.empty() ? "" : ", ") + name;
        v.reason = "the recorded finishing order is not the board's (" + text + ")";
      }
      return v;
    }
  }
  // No later line is left to reveal a missing capture when the record stops right after a move, so
  // it is checked once more here.
  if (!captures.empty()) return fault(lines.size() - 1, "a capture of the last move is not recorded");
  v.moves_legal = true;
  if (!order_seen) v.reason = "the record has no finishing order (the table did not end)";
  return v;
}

}  // namespace ludo::online
