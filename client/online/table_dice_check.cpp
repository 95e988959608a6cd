/*
 * Keeps a record of the turns, throws and returns this device has seen and has it verified against
 * the revealed seeds. Commit starts the record afresh, so it must come before the events it
 * covers; the others append in order of arrival, and Reveal reads the record without changing it.
 */
#include "client/online/table_dice_check.h"

#include <string>
#include <utility>

namespace ludo::online {

void TableDiceCheck::Commit(std::string commitment) {
  commitment_ = std::move(commitment);
  events_.clear();
}

void TableDiceCheck::Turn(const std::string& member) {
  events_.push_back({fair::SeenEvent::Kind::Turn, member, 0});
}

void TableDiceCheck::Throw(const std::string& member, int value) {
  events_.push_back({fair::SeenEvent::Kind::Throw, member, value});
}

void TableDiceCheck::Resume(const std::string& commitment, std::uint64_t nextThrow, int turnSixes) {
  // A commitment already held is kept. The server's present one still goes into the event, so the
  // verifier has both to compare.
  if (!commitment_) commitment_ = commitment;
  fair::SeenEvent resume{fair::SeenEvent::Kind::Resume, {}, turnSixes};
  resume.next_throw = nextThrow;
  resume.commitment = commitment;
  events_.push_back(std::move(resume));
}

fair::Verdict TableDiceCheck::Reveal(const std::string& serverSeed, const std::vector<std::string>& seeds) const {
  if (!commitment_) return {false, "the server sent no commitment before the first throw"};
  std::vector<fair::MemberSeed> members;
  for (const std::string& entry : seeds) {
    std::optional<fair::MemberSeed> member = fair::ParseMemberSeed(entry);
    // One unreadable entry fails the whole check instead of being skipped.
    if (!member) return {false, "a revealed seed has no member name"};
    members.push_back(std::move(*member));
  }
  return fair::VerifyTable(*commitment_, serverSeed, members, events_);
}

std::string FairDiceLine(const fair::Verdict& verdict) {
  // Full success needs both a match and no gaps; a match with unseen at 3 reports 3 missed throws.
  if (verdict.verified && verdict.unseen == 0) return "Dice verified: every throw matches the revealed seeds";
  if (verdict.verified) {
    // Short enough for the popup's one line: which throws were checked, and how many were not.
    return "Dice verified: throws seen match, " + std::to_string(verdict.unseen) + " missed while away";
  }
  return "Dice NOT verified: " + verdict.reason;
}

std::string NewClientSeed() {
  const fair::Seed seed = fair::NewSeed();
  return fair::ToHex(seed.data(), seed.size());
}

}  // namespace ludo::online
