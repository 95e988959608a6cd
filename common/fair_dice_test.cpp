// The derivation is checked against vectors computed by an independent implementation (Python's
// hmac and hashlib), so a mistake shared by the code and its test cannot pass unnoticed.
#include "common/fair_dice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ludo::fair {
namespace {

Seed CountingSeed() {
  Seed seed;
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
  return seed;
}

std::vector<MemberSeed> ThreeMembers() {
  return {{"zoe", "a1"}, {"amit", "hello world"}, {"Bob", ""}};
}

TEST(FairDice, CommitmentMessageAndDigestMatchTheReferenceVectors) {
  const Seed seed = CountingSeed();
  EXPECT_EQ(Commitment(seed), "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
  // Sorted by bytes: capitals before lower case; the empty seed still has its line.
  EXPECT_EQ(ThrowMessage(ThreeMembers(), 3), "Bob=\namit=hello world\nzoe=a1\n3");

  struct Case {
    std::uint64_t n;
    const char* digest;
    int six_face;
    int five_face;
  };
  const Case cases[] = {
      {0, "77c12f57211e0ddd79e7c4c8cda9d02e26ae301d460c9c6d1110732525d5f821", 6, 5},
      {1, "aa0f716ca1427e58323afac2974300f4933a4e23a6b9374cd00f24b73cf087a0", 3, 1},
      {5, "13bfd6f17ab3d8df5e5ba8045d2bb0e0bb7ab3c199f5dea5c81cc0f7911292ba", 2, 5},
      // First byte 0xfb (251): kept for six faces, rejected for five (the next byte 0x10 counts).
      {13, "fb1043c77aa5f4d71c3dcfb77c2661d1585cb76d0d74492e1ad22026ce89a876", 6, 2},
      // First byte 0xfc (252): rejected for six faces, the next byte 0x2d decides.
      {40, "fc2d487990b9e0340e800769e8b29ada81988de530007d6d01e48515e893ae2b", 4, 1},
  };
  for (const Case& c : cases) {
    const Digest digest = ThrowDigest(seed, ThrowMessage(ThreeMembers(), c.n));
    EXPECT_EQ(ToHex(digest.data(), digest.size()), c.digest) << "throw " << c.n;
    EXPECT_EQ(FaceFromDigest(digest, 6), c.six_face) << "throw " << c.n;
    EXPECT_EQ(FaceFromDigest(digest, 5), c.five_face) << "throw " << c.n;
  }
}

TEST(FairDice, AllBytesRejectedFallsBackToTheLastByte) {
  Digest digest;
  digest.fill(255);
  digest.back() = 253;
  EXPECT_EQ(FaceFromDigest(digest, 6), 1 + 253 % 6);
  EXPECT_EQ(FaceFromDigest(digest, 5), 1 + 253 % 5);
}

TEST(FairDice, ThirdSixOfATurnAndEveryLaterThrowUseFiveFaces) {
  // Sixes fall at throws 0, 13 and 17 (six-face draw); 17 and all after it take the five-face draw.
  const std::vector<int> expected = {6, 3, 5, 3, 5, 2, 5, 1, 2, 4, 1, 2, 4, 6, 3, 4, 3, 1, 3, 3,
                                     1, 4, 3, 4, 4, 4, 4, 1, 4, 2, 3, 3, 3, 2, 1, 5, 1, 2, 2, 3};
  TableDice dice(CountingSeed(), ThreeMembers());
  dice.StartTurn("amit");
  std::vector<int> got;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    dice.StartTurn("amit");  // every extra throw restarts the same member's turn
    got.push_back(dice.Throw());
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(dice.throws(), expected.size());
}

TEST(FairDice, AResumedTurnGoesOnWithItsSixCount) {
  // The same turn of amit, seen from throw 15 on after two sixes (0 and 13): throw 17 is the third.
  const std::vector<int> expected = {4, 3, 1, 3, 3, 1, 4, 3, 4, 4, 4, 4, 1, 4, 2, 3, 3, 3, 2, 1, 5, 1, 2, 2, 3};
  for (int told : {2, 0}) {
    TableDice dice(CountingSeed(), ThreeMembers());
    dice.StartTurn("zoe");  // whoever held the turn before: the resumed turn is the next one named
    dice.Resume(15, told);
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      dice.StartTurn("amit");
      got.push_back(dice.Throw());
    }
    if (told == 2) {
      EXPECT_EQ(got, expected);
      EXPECT_EQ(dice.turn_sixes(), 3);
    } else {
      EXPECT_EQ(got[2], 6) << "told no sixes, throw 17 is the turn's first six";
    }
  }
}

// A table where a six keeps the turn and any other face passes it on, from the reference model.
std::vector<SeenEvent> ReferenceTable() {
  const std::vector<std::pair<std::string, int>> throws = {
      {"amit", 6}, {"amit", 3}, {"Bob", 5}, {"zoe", 3}, {"amit", 5}, {"Bob", 2}, {"zoe", 5},
      {"amit", 1}, {"Bob", 2},  {"zoe", 4}, {"amit", 1}, {"Bob", 2}, {"zoe", 4}, {"amit", 6},
      {"amit", 3}, {"Bob", 4},  {"zoe", 3}, {"amit", 6}, {"amit", 6}, {"amit", 5}, {"Bob", 6},
      {"Bob", 2},  {"zoe", 3},  {"amit", 3}, {"Bob", 3}, {"zoe", 3}, {"amit", 5}, {"Bob", 2},
      {"zoe", 6},  {"zoe", 2}};
  std::vector<SeenEvent> events;
  for (const auto& [member, value] : throws) {
    events.push_back({SeenEvent::Kind::Turn, member, 0});
    events.push_back({SeenEvent::Kind::Throw, member, value});
  }
  return events;
}

TEST(FairDice, VerifyAcceptsAnHonestTableAndNamesTheFirstChangedThrow) {
  const Seed seed = CountingSeed();
  const std::string commit = Commitment(seed);
  const std::string hex = ToHex(seed.data(), seed.size());
  std::vector<SeenEvent> events = ReferenceTable();

  Verdict honest = VerifyTable(commit, hex, ThreeMembers(), events);
  EXPECT_TRUE(honest.verified) << honest.reason;
  EXPECT_TRUE(honest.reason.empty());

  // The server changes Bob's fourth throw (the 12th of the table) after the commitment.
  std::vector<SeenEvent> changed = events;
  changed[2 * 11 + 1].value = 6;
  Verdict caught = VerifyTable(commit, hex, ThreeMembers(), changed);
  EXPECT_FALSE(caught.verified);
  EXPECT_EQ(caught.reason, "throw 12 by Bob showed 6 where the seeds give 2");

  // A different member seed than the one sent changes the throws too.
  std::vector<MemberSeed> other = ThreeMembers();
  other[0].seed = "a2";
  EXPECT_FALSE(VerifyTable(commit, hex, other, events).verified);
}

TEST(FairDice, VerifyRefusesARevealThatDoesNotMatchTheCommitment) {
  const Seed seed = CountingSeed();
  Seed other = seed;
  other[0] ^= 1;
  const std::vector<SeenEvent> events = ReferenceTable();
  Verdict v = VerifyTable(Commitment(seed), ToHex(other.data(), other.size()), ThreeMembers(), events);
  EXPECT_FALSE(v.verified);
  EXPECT_NE(v.reason.find("does not match the commitment"), std::string::npos);

  EXPECT_FALSE(VerifyTable(Commitment(seed), "zz", ThreeMembers(), events).verified);
  EXPECT_FALSE(SeedFromHex(std::string(63, 'a')).has_value());
  EXPECT_FALSE(SeedFromHex(std::string(63, 'a') + "g").has_value());
  EXPECT_EQ(SeedFromHex(ToHex(seed.data(), seed.size())), seed);
}

TEST(FairDice, DerivedThrowsAreUniform) {
  // 60,000 throws of one fresh seed each turn: chi-square over six faces with 5 degrees of freedom
  // stays below 20.52 (p = 0.001) for a fair die; the sequence is fixed, so this cannot flake.
  TableDice dice(CountingSeed(), ThreeMembers());
  std::array<int, 7> counts{};
  constexpr int kThrows = 60000;
  for (int i = 0; i < kThrows; ++i) {
    dice.StartTurn(i % 2 == 0 ? "amit" : "Bob");  // a new turn every throw: no third-six rule
    ++counts[dice.Throw()];
  }
  double chi = 0;
  for (int face = 1; face <= 6; ++face) {
    const double diff = counts[face] - kThrows / 6.0;
    chi += diff * diff / (kThrows / 6.0);
  }
  EXPECT_LT(chi, 20.52);
  EXPECT_EQ(counts[0], 0);
}

TEST(FairDice, RevealedMemberSeedsSplitAtTheFirstEquals) {
  EXPECT_EQ(ParseMemberSeed("amit=a=b")->seed, "a=b");
  EXPECT_EQ(ParseMemberSeed("Bob=")->name, "Bob");
  EXPECT_FALSE(ParseMemberSeed("nobody").has_value());
}

TEST(FairDice, FreshSeedsDiffer) {
  EXPECT_NE(NewSeed(), NewSeed());
}

}  // namespace
}  // namespace ludo::fair
