// ludo-verify on table records written here: an honest table, a changed throw, a broken
// commitment and unreadable records, each with its exit code and message.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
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

TEST(LudoVerify, HonestTableIsVerifiedAndAChangedThrowIsNamed) {
  const std::string folder = MakeTempFolder("ludo-verify");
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

TEST(LudoVerify, BrokenCommitmentAndUnreadableRecords) {
  const std::string folder = MakeTempFolder("ludo-verify");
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
