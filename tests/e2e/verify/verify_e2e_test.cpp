// ludo-verify on table records written here: an honest table, a changed throw, a broken
// commitment and unreadable records, each with its exit code and message.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <string>
#include <vector>

#include "common/fair_dice.h"
#include "tests/support/child_process.h"

namespace {

using ludo::testing::BinDir;
using ludo::testing::MakeTempFolder;
using ludo::testing::RunProgram;

struct Table {
  ludo::fair::Seed seed = ludo::fair::NewSeed();
  std::vector<ludo::fair::MemberSeed> seeds = {{"1002", "device-b"}, {"1001", "device-a"}};
};

// A record of `turns` turns alternating between the two members, a six keeping the turn, as the
// game server writes it (with lines the check does not read in between).
std::vector<std::string> HonestRecord(const Table& t, int turns) {
  using nlohmann::json;
  std::vector<std::string> lines;
  lines.push_back(json{{"event", "table"}, {"id", "t-1"}, {"room", "Table_1"}}.dump());
  lines.push_back(json{{"event", "fair-dice"}, {"commit", ludo::fair::Commitment(t.seed)}}.dump());
  ludo::fair::TableDice dice(t.seed, t.seeds);
  const char* members[] = {"1001", "1002"};
  int current = 0;
  for (int i = 0; i < turns; ++i) {
    lines.push_back(json{{"event", "turn"}, {"member", members[current]}}.dump());
    dice.StartTurn(members[current]);
    const int value = dice.Throw();
    lines.push_back(json{{"event", "throw"}, {"member", members[current]}, {"value", value}}.dump());
    lines.push_back(json{{"event", "move"}, {"member", members[current]}, {"token", 0}}.dump());
    if (value != 6) current = 1 - current;
  }
  json seeds = json::array();
  for (const auto& s : t.seeds) seeds.push_back(s.name + "=" + s.seed);
  lines.push_back(json{{"event", "reveal"},
                       {"serverSeed", ludo::fair::ToHex(t.seed.data(), t.seed.size())},
                       {"seeds", seeds}}
                      .dump());
  return lines;
}

std::string Write(const std::string& folder, const std::string& name,
                  const std::vector<std::string>& lines) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << "\n";
  return path;
}

// Each test writes its records into a folder of its own, removed when the test ends.
class LudoVerify : public ::testing::Test {
 protected:
  ~LudoVerify() override {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  const std::string folder = MakeTempFolder("ludo-verify");
};

TEST_F(LudoVerify, HonestTableIsVerifiedAndAChangedThrowIsNamed) {
  ASSERT_FALSE(folder.empty());
  const std::string verify = BinDir() + "/ludo-verify";
  Table table;
  std::vector<std::string> lines = HonestRecord(table, 40);

  auto honest = RunProgram({verify, Write(folder, "honest.jsonl", lines)});
  EXPECT_EQ(honest.exit_code, 0) << honest.out << honest.err;
  EXPECT_EQ(honest.out, "verified\n");

  // The fifth throw line of the record (each turn is three lines after the two header lines).
  auto j = nlohmann::json::parse(lines[2 + 4 * 3 + 1]);
  j["value"] = j["value"].get<int>() % 6 + 1;
  lines[2 + 4 * 3 + 1] = j.dump();
  auto changed = RunProgram({verify, Write(folder, "changed.jsonl", lines)});
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_NE(changed.out.find("not verified: throw 5 by"), std::string::npos) << changed.out;
}

// A device's own record of a table it left and came back to: the throws before and after the gap
// check out at their numbers, and a resume line that renumbers throws does not.
TEST_F(LudoVerify, ARecordWithAGapIsCheckedFromTheResumeOn) {
  ASSERT_FALSE(folder.empty());
  const std::string verify = BinDir() + "/ludo-verify";
  Table table;
  const std::vector<std::string> lines = HonestRecord(table, 40);
  auto turn_line = [](int turn) { return static_cast<std::size_t>(2 + 3 * turn); };
  // Away for turns 10 to 14: back at turn 15, which is throw 15 (one throw a turn); the sixes of the
  // running turn are the sixes thrown just before it (a six keeps the turn).
  int sixes = 0;
  for (int turn = 14; turn >= 0 && nlohmann::json::parse(lines[turn_line(turn) + 1])["value"] == 6; --turn) ++sixes;
  auto with_resume = [&](int throws) {
    std::vector<std::string> device(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(turn_line(10)));
    device.push_back(nlohmann::json{{"event", "resume"}, {"commit", ludo::fair::Commitment(table.seed)},
                                    {"throws", throws}, {"turnSixes", sixes}}
                         .dump());
    device.insert(device.end(), lines.begin() + static_cast<std::ptrdiff_t>(turn_line(15)), lines.end());
    return device;
  };
  auto gap = RunProgram({verify, Write(folder, "gap.jsonl", with_resume(15))});
  EXPECT_EQ(gap.exit_code, 0) << gap.out << gap.err;
  EXPECT_EQ(gap.out, "verified: every throw in the record; 5 throws of the table are not in it\n");

  auto renumbered = RunProgram({verify, Write(folder, "renumbered.jsonl", with_resume(9))});
  EXPECT_EQ(renumbered.exit_code, 1);
  EXPECT_NE(renumbered.out.find("not verified: when this device came back the server gave throw 10 as the next one"),
            std::string::npos)
      << renumbered.out;
}

TEST_F(LudoVerify, BrokenCommitmentAndUnreadableRecords) {
  ASSERT_FALSE(folder.empty());
  const std::string verify = BinDir() + "/ludo-verify";
  Table table;
  std::vector<std::string> lines = HonestRecord(table, 6);

  std::vector<std::string> recommitted = lines;
  recommitted[1] = nlohmann::json{{"event", "fair-dice"},
                                  {"commit", ludo::fair::Commitment(ludo::fair::NewSeed())}}
                       .dump();
  auto broken = RunProgram({verify, Write(folder, "recommitted.jsonl", recommitted)});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_NE(broken.out.find("does not match the commitment"), std::string::npos) << broken.out;

  std::vector<std::string> unended(lines.begin(), lines.end() - 1);
  auto no_reveal = RunProgram({verify, Write(folder, "unended.jsonl", unended)});
  EXPECT_EQ(no_reveal.exit_code, 2);
  EXPECT_NE(no_reveal.err.find("no reveal"), std::string::npos) << no_reveal.err;

  auto garbage = RunProgram({verify, Write(folder, "garbage.jsonl", {"{\"event\":\"throw\"}", "x"})});
  EXPECT_EQ(garbage.exit_code, 2);
  EXPECT_EQ(RunProgram({verify, folder + "/missing.jsonl"}).exit_code, 2);
  EXPECT_EQ(RunProgram({verify}).exit_code, 2);
}

}  // namespace
