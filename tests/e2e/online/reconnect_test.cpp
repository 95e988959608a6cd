// Coming back to an online table, end to end: two members at one table on the real servers, one of
// them losing its connection mid-table (its TCP connection reset under it by a relay between it and
// the game server, the relay going silent, or its process killed and started again on the same data
// folder). The member
// comes back within the grace period, and the table is played to the server's "winner" list on both
// devices, each popup saying that the table's dice are verified.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/online/online_league.h"
#include "tests/support/client_run.h"
#include "tests/support/tcp_proxy.h"

namespace ludo::testing {
namespace {

constexpr char kVerified[] = "Dice verified: every throw matches the revealed seeds";

// Short turns, so the turns of a member who is away pass quickly; the grace period as deployed.
ZoneTimings Timings() { return ZoneTimings{/*turn=*/5, /*grace=*/20, /*seed=*/2}; }

std::string Tail(const std::string& output) {
  return output.size() > 20000 ? output.substr(output.size() - 20000) : output;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Waits (at most `seconds`) until the client's output holds `what` at least `count` times.
bool WaitForOutput(OnlineLeague& league, const std::string& tag, const std::string& what, int count, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Occurrences(league.ClientOutput(tag), what) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Plays to the popup and waits for the dice check; a device that was away checks the throws it saw,
// which its line says (the test reads it from the log).
std::string PlayToTheEnd(bool away) {
  return PlayUntilResult("Multiplayer") +
         (away ? std::string("wait-visible Multiplayer/ResultPopup/Panel/FairDice\n")
               : "wait-text Multiplayer/ResultPopup/Panel/FairDice " + std::string(kVerified) + "\n") +
         "click Multiplayer/ResultPopup/Panel/MenuButton\nwait-scene Lobby 10\n";
}

// Either line: with or without throws made while the device was away.
bool Verified(const std::string& fairLine) { return fairLine.rfind("fair dice: Dice verified: ", 0) == 0; }

// The client's dice-check line, for a failure message.
std::string FairLine(const std::string& output) {
  const auto at = output.find("fair dice:");
  return at == std::string::npos ? "(no dice check)" : output.substr(at, output.find('\n', at) - at);
}

// The table the device came back to, from its log ("" when none).
std::string RoomBackAt(const std::string& output) {
  std::smatch m;
  return std::regex_search(output, m, std::regex("back at the table (table-[0-9a-f]+)")) ? m[1].str() : "";
}

// The table's record, drop and return included, replays as legal on the rules' board.
void ExpectLegalRecord(OnlineLeague& league, const std::string& room) {
  ASSERT_FALSE(room.empty());
  const ProgramResult replay = league.GameAdmin({"replay", room});
  EXPECT_EQ(replay.exit_code, 0) << replay.out;
}

// A few throws into the table: the device has seen it running.
constexpr char kThrowSeen[] = "Ext Response: DiceNumber";
constexpr int kThrowsBeforeTheCut = 6;

TEST(ReconnectTest, AClientWhoseConnectionIsResetUnderItComesBackAndTheTableEnds) {
  OnlineLeague league(/*playcom_after_seconds=*/60, Timings());
  ASSERT_EQ(league.error(), "");
  const std::string a = league.MakeMember("Cut"), b = league.MakeMember("Stay");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  TcpProxy proxy(league.gamePort());
  ASSERT_NE(proxy.port(), 0);

  auto cut = league.StartClient("cut", JoinOnlineTable(a, league.password(), 2) + "wait-scene Multiplayer 30\n" + PlayToTheEnd(true),
                                ClientStart{proxy.port(), ""});
  auto stay = league.StartClient("stay", JoinOnlineTable(b, league.password(), 2) + "wait-scene Multiplayer 30\n" + PlayToTheEnd(false));

  ASSERT_TRUE(WaitForOutput(league, "cut", kThrowSeen, kThrowsBeforeTheCut, 40)) << Tail(league.ClientOutput("cut"));
  const int accepted = proxy.accepted();
  EXPECT_EQ(proxy.ResetAll(), 1);

  EXPECT_EQ(cut->Wait(50), 0) << Tail(league.ClientOutput("cut"));
  EXPECT_EQ(stay->Wait(50), 0) << Tail(league.ClientOutput("stay"));
  const std::string cutOut = league.ClientOutput("cut"), stayOut = league.ClientOutput("stay");
  // It lost the connection, came in again through the relay and was seated by the server itself.
  EXPECT_NE(cutOut.find("coming back to table-"), std::string::npos);
  EXPECT_NE(cutOut.find("back at the table table-"), std::string::npos) << Tail(cutOut);
  EXPECT_NE(cutOut.find("table redrawn as the server has it"), std::string::npos);
  EXPECT_GT(proxy.accepted(), accepted);
  EXPECT_TRUE(Verified(FairLine(cutOut))) << FairLine(cutOut);
  // The member who stayed saw it leave the room and come back.
  EXPECT_NE(stayOut.find(a + " exited the room: table-"), std::string::npos);
  EXPECT_NE(stayOut.find(a + " entered the room: table-"), std::string::npos);
  const std::vector<std::string> rows = ResultRows(stayOut);
  ASSERT_EQ(rows.size(), 2u) << Tail(stayOut);
  EXPECT_EQ(ResultRows(cutOut), rows);
  ExpectLegalRecord(league, RoomBackAt(cutOut));
}

// The relay stops relaying (a network that drops everything, no reset): the device notices by its
// keep-alive, shows "Reconnecting..." (screenshot) while its new connection cannot get through, and
// once the network is back it is at the table again.
TEST(ReconnectTest, AClientWhoseConnectionGoesSilentShowsReconnectingAndComesBackWhenTheNetworkDoes) {
  // Turns long enough that the ten seconds the keep-alive takes cost the member fewer than the three
  // missed turns that would lose it the table.
  OnlineLeague league(/*playcom_after_seconds=*/60, ZoneTimings{/*turn=*/10, /*grace=*/20, /*seed=*/2});
  ASSERT_EQ(league.error(), "");
  const std::string a = league.MakeMember("Silent"), b = league.MakeMember("Stay");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  TcpProxy proxy(league.gamePort());
  ASSERT_NE(proxy.port(), 0);
  const std::string shot = league.folder() + "/reconnecting.png";

  std::string until_away = PlayUntilResult("Multiplayer");
  until_away = until_away.substr(0, until_away.find("end\n") + 4);
  until_away.replace(until_away.find("Multiplayer/ResultPopup/Panel"), 29, "Multiplayer/Reconnecting");
  auto silent = league.StartClient("silent",
                                   JoinOnlineTable(a, league.password(), 2) + "wait-scene Multiplayer 30\n" + until_away +
                                       "expect-text Multiplayer/Reconnecting/Text Reconnecting...\n"
                                       "screenshot " + shot + "\n" + PlayToTheEnd(true),
                                   ClientStart{proxy.port(), ""});
  auto stay = league.StartClient("stay", JoinOnlineTable(b, league.password(), 2) + "wait-scene Multiplayer 30\n" + PlayToTheEnd(false));

  ASSERT_TRUE(WaitForOutput(league, "silent", kThrowSeen, kThrowsBeforeTheCut, 40)) << Tail(league.ClientOutput("silent"));
  proxy.Freeze(true);
  const auto shot_taken = [&] { return std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 0; };
  for (int i = 0; i < 1500 && !shot_taken(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(shot_taken()) << Tail(league.ClientOutput("silent"));
  proxy.Freeze(false);

  EXPECT_EQ(silent->Wait(50), 0) << Tail(league.ClientOutput("silent"));
  EXPECT_EQ(stay->Wait(50), 0) << Tail(league.ClientOutput("stay"));
  const std::string silentOut = league.ClientOutput("silent"), stayOut = league.ClientOutput("stay");
  EXPECT_NE(silentOut.find("back at the table table-"), std::string::npos) << Tail(silentOut);
  EXPECT_TRUE(Verified(FairLine(silentOut))) << FairLine(silentOut);
  const std::vector<std::string> rows = ResultRows(stayOut);
  ASSERT_EQ(rows.size(), 2u) << Tail(stayOut);
  EXPECT_EQ(ResultRows(silentOut), rows);

  // The notice is drawn below the board: dark text on its light panel.
  const RgbaImage image = LoadPng(shot);
  ASSERT_EQ(image.width, 720);
  EXPECT_GT(DarkShare(image, 0.93f, 0.96f, 0.32f, 0.68f), 0.02);
  if (const char* keep = std::getenv("LUDO_E2E_KEEP_SHOT")) {
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  }
}

TEST(ReconnectTest, AClientKilledMidTableAndStartedAgainOnItsDataFolderComesBackAndTheTableEnds) {
  OnlineLeague league(/*playcom_after_seconds=*/60, Timings());
  ASSERT_EQ(league.error(), "");
  const std::string a = league.MakeMember("Killed"), b = league.MakeMember("Stay");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  const std::string data = league.folder() + "/data-killed";

  auto first = league.StartClient("first", JoinOnlineTable(a, league.password(), 2) + "wait-scene Multiplayer 30\n" + PlayToTheEnd(true),
                                  ClientStart{0, data});
  // The member who stays plays until it sees the other's seat (opposite its own blue one) marked
  // away, and on to the end.
  const std::string away_shot = league.folder() + "/away.png";
  std::string until_away = PlayUntilResult("Multiplayer");
  until_away = until_away.substr(0, until_away.find("end\n") + 4);
  until_away.replace(until_away.find("Multiplayer/ResultPopup/Panel"), 29, "Multiplayer/Seats/Seat1/Panel/Away");
  auto stay = league.StartClient("stay", JoinOnlineTable(b, league.password(), 2) + "wait-scene Multiplayer 30\n" +
                                             until_away + "expect-visible Multiplayer/Seats/Seat1/Panel/Away\n" +
                                             "screenshot " + away_shot + "\n" + PlayToTheEnd(false));

  ASSERT_TRUE(WaitForOutput(league, "first", kThrowSeen, kThrowsBeforeTheCut, 40)) << Tail(league.ClientOutput("first"));
  ASSERT_TRUE(std::filesystem::exists(data + "/table-session"));
  first->Kill();  // SIGKILL: nothing of the client runs on the way out

  // Started again, the member logs in as always; the lobby takes it back to the table.
  auto again = league.StartClient("again",
                                  "wait-scene Login 6\n"
                                  "type Login/LoginPanel/UserId " + a + "\n"
                                  "type Login/LoginPanel/Password " + league.password() + "\n"
                                  "click Login/LoginPanel/LoginButton\n"
                                  "wait-scene Multiplayer 20\n" + PlayToTheEnd(true),
                                  ClientStart{0, data});
  EXPECT_EQ(again->Wait(50), 0) << Tail(league.ClientOutput("again"));
  EXPECT_EQ(stay->Wait(50), 0) << Tail(league.ClientOutput("stay"));
  const std::string againOut = league.ClientOutput("again"), stayOut = league.ClientOutput("stay");
  EXPECT_NE(againOut.find("back to the running table table-"), std::string::npos) << Tail(againOut);
  EXPECT_NE(againOut.find("back at the table table-"), std::string::npos);
  EXPECT_NE(againOut.find("table redrawn as the server has it"), std::string::npos);
  EXPECT_TRUE(Verified(FairLine(againOut))) << FairLine(againOut);
  // The table is over: nothing is left to come back to.
  EXPECT_FALSE(std::filesystem::exists(data + "/table-session"));
  const std::vector<std::string> rows = ResultRows(stayOut);
  ASSERT_EQ(rows.size(), 2u) << Tail(stayOut);
  EXPECT_EQ(ResultRows(againOut), rows);
  ExpectLegalRecord(league, RoomBackAt(againOut));
  if (const char* keep = std::getenv("LUDO_E2E_KEEP_AWAY_SHOT")) {
    std::filesystem::copy_file(away_shot, keep, std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace ludo::testing
