// Online tables as members play them: each member a headless ludo-client driven by script, pressing
// Play Online in the same pool, seated at one table by the game server, playing it to the server's
// "winner" list; the result recorded in every member's game history by the server's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/client_run.h"
#include "tests/e2e/online/online_league.h"

namespace ludo::testing {
namespace {

// The end of a client's output, where a failed step says what it expected.
std::string Tail(const std::string& output) {
  return output.size() > 30000 ? output.substr(output.size() - 30000) : output;
}

// Waits for every client; each must have run its script to the end.
void ExpectAllFinished(OnlineLeague& league, std::vector<std::unique_ptr<ChildProcess>>& clients,
                       const std::vector<std::string>& tags) {
  for (std::size_t i = 0; i < clients.size(); ++i) {
    std::optional<int> code = clients[i]->Wait(300);
    EXPECT_EQ(code, 0) << tags[i] << ":\n" << Tail(league.ClientOutput(tags[i]));
  }
}

// Polls the member's history until the server's report has arrived (it is sent off the game
// server's network thread once the table ends).
std::vector<std::string> SettledHistory(OnlineLeague& league, const std::string& member, std::size_t rows) {
  std::vector<std::string> statuses;
  for (int i = 0; i < 100; ++i) {
    statuses = league.GameStatuses(member);
    std::size_t settled = 0;
    for (const auto& s : statuses) settled += s == "Winner" || s == "Loser";
    if (settled >= rows) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return statuses;
}

int Count(const std::vector<std::string>& v, const std::string& what) {
  return static_cast<int>(std::count(v.begin(), v.end(), what));
}

constexpr char kVerified[] = "Dice verified: every throw matches the revealed seeds";

void PlayOneTable(int seats) {
  OnlineLeague league(/*playcom_after_seconds=*/60);
  ASSERT_EQ(league.error(), "");
  std::vector<std::string> members, tags;
  std::vector<std::unique_ptr<ChildProcess>> clients;
  for (int i = 0; i < seats; ++i) {
    members.push_back(league.MakeMember("Player" + std::to_string(i)));
    ASSERT_FALSE(members.back().empty());
  }
  const std::string shot = league.folder() + "/result.png";
  for (int i = 0; i < seats; ++i) {
    tags.push_back("m" + std::to_string(i));
    clients.push_back(league.StartClient(
        tags.back(), JoinOnlineTable(members[static_cast<std::size_t>(i)], league.password(), seats) +
                         "wait-scene Multiplayer 30\n" + PlayUntilResult("Multiplayer") +
                         // Every device checks the revealed seeds against every throw it saw.
                         "wait-text Multiplayer/ResultPopup/Panel/FairDice " + kVerified + "\n" +
                         (i == 0 ? "screenshot " + shot + "\n" : std::string()) +
                         "click Multiplayer/ResultPopup/Panel/MenuButton\nwait-scene Lobby 10\n"));
  }
  ExpectAllFinished(league, clients, tags);
  // The popup's light panel stands over the dimmed board, as after a match on the device.
  RgbaImage image = LoadPng(shot);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);
  const std::uint8_t* mid = &image.pixels[(static_cast<std::size_t>(760) * 720 + 150) * 4];
  EXPECT_GT(mid[0], 200);
  EXPECT_GT(mid[1], 200);
  if (const char* keep = std::getenv("LUDO_E2E_KEEP_SHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);

  // Every member's popup lists the server's finishing order: the same rows on every device.
  const std::vector<std::string> rows = ResultRows(league.ClientOutput(tags[0]));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(seats)) << Tail(league.ClientOutput(tags[0]));
  for (std::size_t i = 1; i < tags.size(); ++i) EXPECT_EQ(ResultRows(league.ClientOutput(tags[i])), rows) << tags[i];
  EXPECT_EQ(rows[0].substr(0, 2), "1 ");

  // The report made one win (the first place) and losses for everybody else.
  int winners = 0;
  for (const std::string& member : members) {
    const std::vector<std::string> history = SettledHistory(league, member, 1);
    EXPECT_EQ(Count(history, "Winner") + Count(history, "Loser"), 1) << member;
    winners += Count(history, "Winner");
    if (Count(history, "Winner") == 1) {
      EXPECT_EQ(rows[0], "1 " + member);
    }
  }
  EXPECT_EQ(winners, 1);

  // The table's record replays on the rules' board as legal, to the same finishing order.
  const ProgramResult tables = league.GameAdmin({"tables"});
  ASSERT_EQ(tables.exit_code, 0) << tables.err;
  const std::string id = tables.out.substr(0, tables.out.find(' '));
  EXPECT_EQ(std::count(tables.out.begin(), tables.out.end(), '\n'), 1) << tables.out;
  EXPECT_NE(tables.out.find(" over"), std::string::npos) << tables.out;
  const ProgramResult replay = league.GameAdmin({"replay", id});
  EXPECT_EQ(replay.exit_code, 0) << replay.out << replay.err;
  EXPECT_NE(replay.out.find("every move legal: yes"), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("finishing order matches: yes"), std::string::npos) << replay.out;
  // And anybody's check of the record's dice agrees with the devices'.
  const ProgramResult verify = RunProgram({BinDir() + "/ludo-verify", league.folder() + "/records/" + id + ".jsonl"});
  EXPECT_EQ(verify.exit_code, 0) << verify.out << verify.err;
  EXPECT_EQ(verify.out, "verified\n");
}

TEST(OnlineMatchTest, TwoMembersPlayOneTableToTheWinnerAndBothHistoriesHoldTheResult) { PlayOneTable(2); }

TEST(OnlineMatchTest, FourMembersPlayOneTableToTheWinnerAndEveryHistoryHoldsTheResult) { PlayOneTable(4); }

TEST(OnlineMatchTest, ATableThatCannotFillHandsItsMemberToTheBotTableWhoseResultIsReported) {
  OnlineLeague league(/*playcom_after_seconds=*/2);
  ASSERT_EQ(league.error(), "");
  const std::string member = league.MakeMember("Lonely");
  ASSERT_FALSE(member.empty());
  auto client = league.StartClient(
      "bot", JoinOnlineTable(member, league.password(), 2) +
                 "wait-scene Multiplayer 30\n"
                 "wait-visible Multiplayer/WaitPanel 10\n"
                 "wait-scene MultiplayerBot 20\n" +
                 PlayUntilResult("MultiplayerBot") +
                 // The bot table's result goes to the account server, which returns the member to the
                 // lobby two seconds after its answer.
                 "wait-scene Lobby 20\n"
                 // The connection stayed open without a session host through the bot table: the next
                 // Play Online switches it back to the game zone with a new ticket.
                 "click Lobby/PlayOnlineButton\nwait-visible TableSetup/Panel 3\n"
                 "click TableSetup/Panel/Sizes/TwoButton\nclick TableSetup/Panel/SaveButton\n"
                 "wait-scene Multiplayer 30\nwait-scene MultiplayerBot 20\n" +
                 PlayUntilResult("MultiplayerBot") + "wait-scene Lobby 20\n");
  std::optional<int> code = client->Wait(300);
  EXPECT_EQ(code, 0) << Tail(league.ClientOutput("bot"));
  const std::vector<std::string> history = SettledHistory(league, member, 2);
  EXPECT_EQ(Count(history, "Winner") + Count(history, "Loser"), 2) << ::testing::PrintToString(history);
}

// One member leaves a table through the match scene's exit, and the other, left alone, wins; then
// both play a second table from the same clients, this time leaving through the result popup.
TEST(OnlineMatchTest, LeavingByTheExitAndByThePopupLeavesTheClientReadyForTheNextTable) {
  OnlineLeague league(/*playcom_after_seconds=*/60);
  ASSERT_EQ(league.error(), "");
  const std::string a = league.MakeMember("Leaver"), b = league.MakeMember("Stayer");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  const std::string second_table =
      "click Lobby/PlayOnlineButton\nwait-visible TableSetup/Panel 3\nclick TableSetup/Panel/Sizes/TwoButton\n"
      "click TableSetup/Panel/SaveButton\nwait-scene Multiplayer 30\n" +
      PlayUntilResult("Multiplayer") + "click Multiplayer/ResultPopup/Panel/MenuButton\nwait-scene Lobby 10\n";
  // The leaver plays until its opponent (opposite its own blue seat) has had a turn, then leaves
  // through the top bar's exit, confirming it.
  std::string until_opponent = PlayUntilResult("Multiplayer");
  until_opponent = until_opponent.substr(0, until_opponent.find("end\n") + 4);
  until_opponent.replace(until_opponent.find("Multiplayer/ResultPopup/Panel"), 29, "Multiplayer/Seats/Seat1/Panel/TurnRing");
  auto leaver = league.StartClient(
      "leaver", JoinOnlineTable(a, league.password(), 2) + "wait-scene Multiplayer 30\n" + until_opponent +
                    "expect-visible Multiplayer/Seats/Seat1/Panel/TurnRing\n"
                    "click Multiplayer/TopBar/ExitButton\nwait-visible Multiplayer/LeaveConfirm/Panel 3\n"
                    "click Multiplayer/LeaveConfirm/Panel/LeaveButton\nwait-scene Lobby 10\n" + second_table);
  auto stayer = league.StartClient("stayer", JoinOnlineTable(b, league.password(), 2) + "wait-scene Multiplayer 30\n" +
                                                 PlayUntilResult("Multiplayer") +
                                                 "click Multiplayer/ResultPopup/Panel/MenuButton\nwait-scene Lobby 10\n" +
                                                 second_table);
  std::vector<std::unique_ptr<ChildProcess>> clients;
  clients.push_back(std::move(leaver));
  clients.push_back(std::move(stayer));
  ExpectAllFinished(league, clients, {"leaver", "stayer"});
  // Two tables reported for each: the first won by the one who stayed.
  const std::vector<std::string> ha = SettledHistory(league, a, 2), hb = SettledHistory(league, b, 2);
  EXPECT_EQ(Count(ha, "Winner") + Count(ha, "Loser"), 2) << ::testing::PrintToString(ha);
  EXPECT_EQ(Count(hb, "Winner") + Count(hb, "Loser"), 2) << ::testing::PrintToString(hb);
  EXPECT_GE(Count(hb, "Winner"), 1);
}

}  // namespace
}  // namespace ludo::testing
