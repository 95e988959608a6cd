// TableDiceCheck: what one device saw of a table's fair dice, and the check of it at the end.
// It keeps the server's commitment, every turn and every throw in the order they arrived, and on
// the reveal recomputes them all with ludo::fair::VerifyTable. A device that comes back to its
// table ("TableState") has missed throws: Resume says where the table stands, and the throws after
// it are checked from there. No engine and no network: the protocol handler feeds it the checked
// commands and shows its verdict.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/fair_dice.h"

namespace ludo::online {

class TableDiceCheck {
 public:
  // A new table's commitment: forgets anything seen before.
  void Commit(std::string commitment);
  void Turn(const std::string& member);
  void Throw(const std::string& member, int value);
  // The device is back at its table: `commitment` is the table's ("commit"), `nextThrow` the number
  // of the next throw ("throws") and `turnSixes` the sixes of the running turn ("turnSixes"). Throws
  // from here on are checked from that number. Without a commitment yet (the app started again) it
  // takes this one; a commitment other than the one it holds, a number that goes back over throws
  // already seen, or a negative count makes the table not verified at the reveal.
  void Resume(const std::string& commitment, std::uint64_t nextThrow, int turnSixes);

  // Checks the reveal ("serverSeed" hex, "seeds" as name=seed) against everything seen. A table
  // without a commitment, or a reveal entry without '=', is not verified.
  fair::Verdict Reveal(const std::string& serverSeed, const std::vector<std::string>& seeds) const;

  bool committed() const { return commitment_.has_value(); }

 private:
  std::optional<std::string> commitment_;
  std::vector<fair::SeenEvent> events_;
};

// The line a member reads in the result popup for a verdict; a verified table whose device missed
// throws while it was away says how many.
std::string FairDiceLine(const fair::Verdict& verdict);

// A member's own seed for "ClientSeed": 32 bytes from the system's cryptographic generator, as hex.
std::string NewClientSeed();

}  // namespace ludo::online
