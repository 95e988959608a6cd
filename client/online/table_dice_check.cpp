#include "client/online/table_dice_check.h"

#include <utility>

namespace ludo::online {

void TableDiceCheck::Commit(std::string commitment) {
  commitment_ = std::move(commitment);
  events_.clear();
  broken_.clear();
}

void TableDiceCheck::Resume(const std::string& commitment, std::uint64_t /*nextThrow*/, int /*turnSixes*/) {
  if (commitment_ && *commitment_ != commitment) broken_ = "the commitment changed while this device was away";
  if (!commitment_) commitment_ = commitment;
}

void TableDiceCheck::Turn(const std::string& member) {
  events_.push_back({fair::SeenEvent::Kind::Turn, member, 0});
}

void TableDiceCheck::Throw(const std::string& member, int value) {
  events_.push_back({fair::SeenEvent::Kind::Throw, member, value});
}

fair::Verdict TableDiceCheck::Reveal(const std::string& serverSeed, const std::vector<std::string>& seeds) const {
  if (!commitment_) return {false, "the server sent no commitment before the first throw"};
  if (!broken_.empty()) return {false, broken_};
  std::vector<fair::MemberSeed> members;
  for (const std::string& entry : seeds) {
    std::optional<fair::MemberSeed> member = fair::ParseMemberSeed(entry);
    if (!member) return {false, "a revealed seed has no member name"};
    members.push_back(std::move(*member));
  }
  return fair::VerifyTable(*commitment_, serverSeed, members, events_);
}

std::string FairDiceLine(const fair::Verdict& verdict) {
  if (verdict.verified) return "Dice verified: every throw matches the revealed seeds";
  return "Dice NOT verified: " + verdict.reason;
}

std::string NewClientSeed() {
  const fair::Seed seed = fair::NewSeed();
  return fair::ToHex(seed.data(), seed.size());
}

}  // namespace ludo::online
