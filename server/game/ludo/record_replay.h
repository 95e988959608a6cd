// ReplayRecord: a table record (docs/protocol.md, "The table record") played again on the rules
// library's board, headless: is every recorded move legal for the recorded throw, do the recorded
// captures follow from the moves, and is the recorded finishing order the one the board gives?
// Plain logic; the caller reads the file.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ludo::online {

struct ReplayVerdict {
  bool readable = false;       // the record has its "table" line and every line is an object
  bool moves_legal = false;    // every throw, move and capture agrees with the board
  bool order_matches = false;  // an "order" line is there and is the board's finishing order
  int moves = 0;               // moves replayed
  std::string reason;          // the first fault, for an operator to read; empty when none
  bool ok() const { return readable && moves_legal && order_matches; }
};

ReplayVerdict ReplayRecord(const std::vector<nlohmann::json>& lines);

}  // namespace ludo::online
