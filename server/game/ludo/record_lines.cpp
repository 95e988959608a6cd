/*
 * Turns a table and its notices into the JSON objects of a record: a head line with the members, a
 * line for each notice worth keeping, and a closing line with the seeds. It holds no state and
 * writes nothing; the caller stores what comes back. ReplayRecord matches the event names and keys
 * as plain text, so a spelling it looks up has to change on both sides.
 */
#include "server/game/ludo/record_lines.h"

namespace ludo::online {

using nlohmann::json;

json TableLine(const OnlineTable& table, const std::string& id, const std::string& room) {
  // Both arrays grow in the same pass, so index i in one belongs to index i in the other;
  // ReplayRecord pairs them that way.
  json members = json::array(), colours = json::array();
  for (const TableMember& m : table.members()) {
    members.push_back(m.name);
    colours.push_back(m.colour);
  }
  return {{"event", "table"}, {"id", id},           {"room", room},        {"pool", table.pool()},
          {"seats", table.seats()}, {"members", members}, {"colours", colours}};
}

std::optional<json> RecordLineFor(const OnlineTable& table, const Notice& n) {
  switch (n.kind) {
    case Notice::Kind::kInfo:
    case Notice::Kind::kTableState:
      return std::nullopt;
    case Notice::Kind::kTurn:
      // A turn with a recipient is dropped because ReplayRecord takes each turn line as a new
      // turn, unless the move before gave another throw.
      if (!n.to.empty()) return std::nullopt;
      return json{{"event", "turn"}, {"member", n.member}};
    case Notice::Kind::kDice:
      return json{{"event", "throw"}, {"member", n.member}, {"value", n.value}};
    case Notice::Kind::kWinner:
      return json{{"event", "order"}, {"order", table.FinishingOrder()}};
    case Notice::Kind::kFairDice:
      if (!n.to.empty()) return std::nullopt;
      return json{{"event", "fair-dice"}, {"commit", table.commitment()}};
    case Notice::Kind::kMove:
      // The key "to" is the square reached and comes from n.step; n.to is the notice's recipient.
      return json{{"event", "move"}, {"member", n.member}, {"token", n.token},
                  {"from", n.from},   {"to", n.step},       {"value", n.value}};
    case Notice::Kind::kCapture:
      return json{{"event", "capture"}, {"member", n.member}, {"token", n.token}, {"from", n.from}, {"by", n.by}};
    case Notice::Kind::kTimeOut:
      return json{{"event", "time-out"}, {"member", n.member}};
    case Notice::Kind::kLeave:
      return json{{"event", "leave"}, {"member", n.member}};
    case Notice::Kind::kAway:
      return json{{"event", "away"}, {"member", n.member}};
    case Notice::Kind::kBack:
      return json{{"event", "back"}, {"member", n.member}};
  }
  // Reached only by a kind without a case; having no default lets a compiler warn about a new one.
  return std::nullopt;
}

json RevealLine(const OnlineTable& table) {
  return {{"event", "reveal"}, {"serverSeed", table.RevealedServerSeed()}, {"seeds", table.RevealedSeeds()}};
}

}  // namespace ludo::online
