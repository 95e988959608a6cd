// What a device's dice check makes of a table it saw in full, and of one it left and came back to:
// the throws it saw after coming back are checked at their table numbers, and a server that
// changes its commitment, renumbers throws or changes a throw after the gap is caught.
#include "client/online/table_dice_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/fair_dice.h"

namespace ludo::online {
namespace {

fair::Seed CountingSeed() {
  fair::Seed seed;
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
  return seed;
}

const std::vector<std::string> kMembers = {"amit", "Bob", "zoe"};
std::vector<std::string> RevealedSeeds() { return {"Bob=", "amit=hello world", "zoe=a1"}; }

// One thing the server sent the room, with where its dice stood right after it.
struct Step {
  fair::SeenEvent::Kind kind;
  std::string member;
  int value = 0;
  std::uint64_t throws = 0;  // "throws": the number of the next throw
  int turn_sixes = 0;        // "turnSixes": sixes of the running turn
};

// An honest server's table of `count` throws: turns go round amit, Bob, zoe; a six gives the same
// member another "TurnStatus" (the third-six rule stops it after two).
std::vector<Step> HonestTable(int count) {
  std::vector<fair::MemberSeed> seeds;
  for (const std::string& s : RevealedSeeds()) seeds.push_back(*fair::ParseMemberSeed(s));
  fair::TableDice dice(CountingSeed(), seeds);
  std::vector<Step> steps;
  std::size_t seat = 0;
  for (int i = 0; i < count; ++i) {
    const std::string& member = kMembers[seat];
    dice.StartTurn(member);
    steps.push_back({fair::SeenEvent::Kind::Turn, member, 0, dice.throws(), dice.turn_sixes()});
    const int value = dice.Throw();
    steps.push_back({fair::SeenEvent::Kind::Throw, member, value, dice.throws(), dice.turn_sixes()});
    if (value != 6) seat = (seat + 1) % kMembers.size();
  }
  return steps;
}

void Feed(TableDiceCheck& check, const Step& step) {
  if (step.kind == fair::SeenEvent::Kind::Turn) check.Turn(step.member);
  else check.Throw(step.member, step.value);
}

std::string Hex(const fair::Seed& seed) { return fair::ToHex(seed.data(), seed.size()); }

// The first "TurnStatus" from step `from` on for an extra throw after `sixes` sixes in its turn.
std::size_t ExtraTurnAfter(const std::vector<Step>& steps, int sixes, std::size_t from = 12) {
  for (std::size_t i = from; i < steps.size(); ++i) {
    if (steps[i].kind == fair::SeenEvent::Kind::Turn && steps[i].turn_sixes == sixes) return i;
  }
  return steps.size();
}

// A device away from `from` (the first step it missed) up to `back`, a "TurnStatus": the server
// sends it "TableState" with the table as it stands at that turn, then that "TurnStatus" again.
struct Gap {
  std::size_t from, back;
};

std::uint64_t ThrowsIn(const std::vector<Step>& steps, std::size_t from, std::size_t back) {
  std::uint64_t n = 0;
  for (std::size_t i = from; i < back; ++i) n += steps[i].kind == fair::SeenEvent::Kind::Throw;
  return n;
}

TableDiceCheck DeviceSaw(const std::vector<Step>& steps, const std::vector<Gap>& gaps, bool restarted = false) {
  TableDiceCheck check;
  const std::string commit = fair::Commitment(CountingSeed());
  if (!restarted) check.Commit(commit);
  std::size_t at = 0;
  for (const Gap& gap : gaps) {
    for (; at < gap.from; ++at) Feed(check, steps[at]);
    EXPECT_EQ(steps[gap.back].kind, fair::SeenEvent::Kind::Turn);
    check.Resume(commit, steps[gap.back].throws, steps[gap.back].turn_sixes);
    at = gap.back;
  }
  for (; at < steps.size(); ++at) Feed(check, steps[at]);
  return check;
}

TEST(TableDiceCheck, ADeviceThatMissedNothingKeepsTheVerifiedLine) {
  const std::vector<Step> steps = HonestTable(60);
  TableDiceCheck check = DeviceSaw(steps, {});
  fair::Verdict verdict = check.Reveal(Hex(CountingSeed()), RevealedSeeds());
  EXPECT_TRUE(verdict.verified) << verdict.reason;
  EXPECT_EQ(verdict.unseen, 0u);
  EXPECT_EQ(FairDiceLine(verdict), "Dice verified: every throw matches the revealed seeds");

  // Back after a drop in which nothing was thrown: nothing was missed either.
  const std::size_t turn = ExtraTurnAfter(steps, 1);
  ASSERT_LT(turn, steps.size());
  verdict = DeviceSaw(steps, {{turn, turn}}).Reveal(Hex(CountingSeed()), RevealedSeeds());
  EXPECT_TRUE(verdict.verified) << verdict.reason;
  EXPECT_EQ(FairDiceLine(verdict), "Dice verified: every throw matches the revealed seeds");
}

TEST(TableDiceCheck, ThrowsAfterAComebackAreCheckedAtTheirNumbers) {
  const std::vector<Step> steps = HonestTable(2000);
  std::vector<fair::MemberSeed> seeds;
  for (const std::string& s : RevealedSeeds()) seeds.push_back(*fair::ParseMemberSeed(s));
  // A turn after two sixes whose next throw the third-six rule decides: the six-face draw gives a
  // six there, so the throw shown is the five-face one.
  std::size_t two_sixes = steps.size();
  for (std::size_t i = 30; i < steps.size() && two_sixes == steps.size(); ++i) {
    if (steps[i].kind != fair::SeenEvent::Kind::Turn || steps[i].turn_sixes != 2) continue;
    const fair::Digest d = fair::ThrowDigest(CountingSeed(), fair::ThrowMessage(seeds, steps[i].throws));
    if (fair::FaceFromDigest(d, 6) == 6) two_sixes = i;
  }
  ASSERT_LT(two_sixes, steps.size()) << "no turn where the third-six rule decides: make the table longer";
  const std::size_t one_six = ExtraTurnAfter(steps, 1);
  ASSERT_LT(one_six, steps.size());
  auto missed = [&](std::size_t from, std::size_t back) { return ThrowsIn(steps, from, back); };
  struct Case {
    const char* what;
    std::vector<Gap> gaps;
    bool restarted;
    std::uint64_t unseen;
  } cases[] = {
      {"back in a turn after its first six", {{one_six - 7, one_six}}, false, missed(one_six - 7, one_six)},
      {"back in a turn after two sixes", {{two_sixes - 9, two_sixes}}, false, missed(two_sixes - 9, two_sixes)},
      {"away twice", {{3, 10}, {two_sixes - 2, two_sixes}}, false, missed(3, 10) + missed(two_sixes - 2, two_sixes)},
      {"the app started again mid-table", {{0, one_six}}, true, steps[one_six].throws},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.unseen, 0u);
    fair::Verdict verdict = DeviceSaw(steps, c.gaps, c.restarted).Reveal(Hex(CountingSeed()), RevealedSeeds());
    EXPECT_TRUE(verdict.verified) << verdict.reason;
    EXPECT_EQ(verdict.unseen, c.unseen);
    EXPECT_EQ(FairDiceLine(verdict),
              "Dice verified: throws seen match, " + std::to_string(c.unseen) + " missed while away");
  }

  // Told no sixes there, the device would take the five-face throw for a changed one: the count is
  // what keeps the third-six rule checkable across a gap.
  TableDiceCheck check;
  const std::string commit = fair::Commitment(CountingSeed());
  check.Commit(commit);
  check.Resume(commit, steps[two_sixes].throws, 0);
  for (std::size_t at = two_sixes; at < steps.size(); ++at) Feed(check, steps[at]);
  fair::Verdict verdict = check.Reveal(Hex(CountingSeed()), RevealedSeeds());
  EXPECT_FALSE(verdict.verified);
  EXPECT_NE(verdict.reason.find("where the seeds give 6"), std::string::npos) << verdict.reason;
}

TEST(TableDiceCheck, AComebackThatDoesNotAddUpIsNotVerified) {
  const std::vector<Step> steps = HonestTable(60);
  const std::string commit = fair::Commitment(CountingSeed());
  fair::Seed other_seed = CountingSeed();
  other_seed[5] ^= 0x40;
  const std::size_t turn = ExtraTurnAfter(steps, 1);
  ASSERT_LT(turn, steps.size());
  const std::uint64_t next = steps[turn].throws;  // the throw the server is about to make
  ASSERT_GE(next, 4u);

  struct Case {
    const char* what;
    std::function<void(TableDiceCheck&)> comeback;  // between the first `turn` steps and the rest
    bool tamper;                                    // the server shows the first throw after it changed
    std::string reason;
  } cases[] = {
      {"another commitment", [&](TableDiceCheck& c) { c.Resume(fair::Commitment(other_seed), next, 1); }, false,
       "when this device came back the server gave another commitment than the one it made before the first throw"},
      {"a number back over throws already seen", [&](TableDiceCheck& c) { c.Resume(commit, next - 3, 1); }, false,
       "when this device came back the server gave throw " + std::to_string(next - 2) +
           " as the next one, but the device had already seen throw " + std::to_string(next)},
      {"a negative six count", [&](TableDiceCheck& c) { c.Resume(commit, next, -1); }, false,
       "when this device came back the server gave a negative count of sixes"},
      {"a throw changed after the gap", [&](TableDiceCheck& c) { c.Resume(commit, next, 1); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableDiceCheck check;
    check.Commit(commit);
    for (std::size_t at = 0; at < turn; ++at) Feed(check, steps[at]);
    c.comeback(check);
    bool changed = false;
    for (std::size_t at = turn; at < steps.size(); ++at) {
      Step step = steps[at];
      if (c.tamper && !changed && step.kind == fair::SeenEvent::Kind::Throw) {
        step.value = step.value % 6 + 1;
        changed = true;
      }
      Feed(check, step);
    }
    fair::Verdict verdict = check.Reveal(Hex(CountingSeed()), RevealedSeeds());
    EXPECT_FALSE(verdict.verified);
    if (c.tamper) {
      const Step& shown = steps[turn + 1];
      EXPECT_EQ(verdict.reason, "throw " + std::to_string(next + 1) + " by " + shown.member + " showed " +
                                    std::to_string(shown.value % 6 + 1) + " where the seeds give " +
                                    std::to_string(shown.value));
    } else {
      EXPECT_EQ(verdict.reason, c.reason);
    }
    EXPECT_EQ(FairDiceLine(verdict), "Dice NOT verified: " + verdict.reason);
  }

  // A device that came back after the app started again takes the commitment it is given, and the
  // reveal must match that one.
  TableDiceCheck restarted;
  restarted.Resume(fair::Commitment(other_seed), next, 1);
  for (std::size_t at = turn; at < steps.size(); ++at) Feed(restarted, steps[at]);
  fair::Verdict verdict = restarted.Reveal(Hex(CountingSeed()), RevealedSeeds());
  EXPECT_FALSE(verdict.verified);
  EXPECT_EQ(verdict.reason, "the revealed server seed does not match the commitment made before the first throw");
}

}  // namespace
}  // namespace ludo::online
