// The account server under the load and the tricks of an attacker: lock-outs, floods, unbounded
// lists, results without matches, request framing, connection floods, and the admin tool's listings.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "server/account/http/form.h"
#include "server/account/tests/e2e/account_e2e.h"

namespace ludo::account::e2e {
namespace {

using nlohmann::json;

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// Polls `check` a bounded number of times; for states the server reaches on its own (a closed
// connection noticed, a refused accept logged).
bool Eventually(const std::function<bool()>& check) {
  // 500 tries with 10 ms between them give about five seconds, plus the time the checks themselves
  // take.
  for (int i = 0; i < 500; ++i) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// Follows one member's matches through the game endpoints and checks the games table after each
// stage: no match, one open match, a closed one, a doubled begin and an expired one. The stages
// build on each other, so their order matters.
TEST_P(AccountE2E, ResultsNeedTheMembersOwnOpenMatch) {
  std::string a = Member(root_, "memberA");
  std::string b = Member(root_, "memberB");
  Activate(a, 1);
  std::string t = L().Login(a, kPassword);
  // Posts as member a with a's token whatever the table number says, so a call can name another
  // member's table.
  auto result = [&](const std::string& status, const std::string& game, const std::string& tableno) {
    return L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=" + status + "&Gamestatus=" + game +
                        "&tableno=" + UrlEncode(tableno), t).Json();
  };
  // A refusal must fail on both counts: no "true" in success, and no message that begins with the
  // congratulation.
  auto refused = [](const json& j) {
    return j["success"] != "true" && j["message"].get<std::string>().rfind("Congratulations", 0) != 0;
  };
  // Never begun: refused, nothing recorded.
  EXPECT_TRUE(refused(result("1", "Winner", a + "12/24/2026 10:00:00"))) << "no match was begun";
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games"), 0);

  // One begin, then fifty reports: one win.
  ASSERT_EQ(L().Post("/api/AccountAPI/Game_Begin?username=" + a, t).Json()["success"], "true");
  // This refusal must leave a's match open, because the next report is expected to win it.
  EXPECT_TRUE(refused(result("1", "Winner", b + "12/24/2026 10:01:00"))) << "a table number of another member";
  json first = result("1", "Winner", a + "12/24/2026 10:01:00");
  EXPECT_EQ(first["success"], "true");
  EXPECT_EQ(first["message"].get<std::string>().rfind("Congratulations", 0), 0u);
  // i % 10 varies the last digit of the seconds, so the table numbers run from 10:01:00 to
  // 10:01:09. Even a repeat with a different table number must get the first answer back.
  for (int i = 0; i < 49; ++i) {
    // A repeat is answered as before and changes nothing.
    EXPECT_EQ(result("1", "Winner", a + "12/24/2026 10:01:0" + std::to_string(i % 10)), first) << i;
  }
  EXPECT_TRUE(refused(result("2", "Loser", a + "12/24/2026 10:02:00"))) << "the match is closed";
  json games = L().Get("/api/MyTeam/GameDetails?record=1&userid=" + a, t).Json()["m"];
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0]["Status"], "Winner");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games WHERE status = 'Winner'"), 1);

  // Two begins open one match.
  L().Post("/api/AccountAPI/Game_Begin?username=" + a, t);
  L().Post("/api/AccountAPI/Game_Begin?username=" + a, t);
  // An empty end_date marks an open match. A count of one also shows that the match won earlier
  // was closed.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games WHERE end_date = ''"), 1);
  // An open match expires: one begun long ago takes no result.
  L().store().Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("UPDATE games SET start_date = '2000-01-01 00:00:00' WHERE end_date = ''"); });
  EXPECT_TRUE(refused(result("2", "Loser", a + "12/24/2026 10:03:00")));
  // Covers both losing reports above, the one after the win and the one on the expired match.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games WHERE status = 'Loser'"), 0);
}

TEST_P(AccountE2E, CredentialsTravelInAFormBodyOrAnEncodedQuery) {
  // Each password holds characters that some layer treats specially: & separates form fields, %
  // starts an escape, # starts a URL fragment, + can mean a space, and quotes and backslashes need
  // escaping in JSON.
  const std::string hard[] = {"p&ss=1", "a%41b%", "x#y#y#", "secret#2024", "plus+sign", "sp ace?q=1", "ünï©ode/\\\""};
  int n = 0;
  for (const std::string& password : hard) {
    std::string name = "hardpw" + std::to_string(n++);
    auto reg = L().PostForm("/api/AccountAPI/User_Register",
                            "username=" + FormValue(name) + "&sponser_id=" + root_ + "&firstname=Hard&lastname=" +
                                "&password=" + FormValue(password) + "&email=&mobile=");
    ASSERT_EQ(reg.status, 200) << reg.body;
    ASSERT_EQ(reg.Json()["success"], "true") << reg.body;
    std::string id = reg.Json()["Data"]["userid"];
    auto body = L().PostForm("/api/AccountAPI", "userid=" + id + "&password=" + FormValue(password));
    EXPECT_EQ(body.Json()["success"], "true") << password;
    // The encoded query shape keeps working for older clients.
    EXPECT_FALSE(L().Login(id, password).empty()) << password;
    // The first two bytes alone must not log in. This would catch a password cut at a special
    // character on registration and again on login, where the full text would still seem to work.
    auto cut = L().PostForm("/api/AccountAPI", "userid=" + id + "&password=" + FormValue(password.substr(0, 2)));
    EXPECT_EQ(cut.Json()["success"], "false") << "what was stored is the whole password " << password;
  }
  // The user id comes in the query and the password in the body; the server must refuse the mix
  // rather than merge the two.
  EXPECT_EQ(L().PostForm("/api/AccountAPI?userid=" + root_, "password=x").status, 400) << "both shapes at once";
  EXPECT_EQ(L().PostForm("/api/AccountAPI", "userid=" + root_).status, 400) << "a key missing from the body";
}

// Sends 24 wrong guesses for one member at the same time. If failures were counted only after the
// password check, many guesses could pass the limit before the first one was recorded.
TEST_P(AccountE2E, ParallelGuessesAreCountedBeforeTheHash) {
  std::string a = Member(root_, "memberA");
  std::atomic<int> checked{0}, backed_off{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 24; ++i) {
    threads.emplace_back([&, i] {
      auto r = L().Post("/api/AccountAPI?userid=" + a + "&password=guess" + std::to_string(i));
      std::string message = r.Json()["message"];
      // The message tells the two outcomes apart: this one means the password was checked, the
      // other that the guess was turned away by the limit.
      if (message == "Invalid user id or password") ++checked;
      if (message.rfind("Too many failed logins", 0) == 0) ++backed_off;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_LE(checked.load(), 5) << "at most login_max_failures_member guesses reach the password check";
  // The sum shows that no guess got a third kind of answer, which the upper bound alone would not
  // reveal.
  EXPECT_EQ(checked.load() + backed_off.load(), 24);
}

TEST_P(AccountE2ELimits, LockOutsAreBoundToTheClientBehindAProxy) {
  std::string a = Member(root_, "memberA");
  // Five failures use up the allowance for this member from this address, so the next try is
  // refused even with the right password.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(L().PostFrom("198.51.100.7", "/api/AccountAPI?userid=" + a + "&password=bad").Json()["success"], "false");
  }
  auto guesser = L().PostFrom("198.51.100.7", "/api/AccountAPI?userid=" + a + "&password=" + kPassword);
  EXPECT_EQ(guesser.Json()["success"], "false");
  EXPECT_EQ(guesser.Json()["message"].get<std::string>().rfind("Too many failed logins", 0), 0u);
  // The member, behind the same proxy from its own address, is not locked out.
  auto member = L().PostFrom("203.0.113.20", "/api/AccountAPI?userid=" + a + "&password=" + kPassword);
  EXPECT_EQ(member.Json()["success"], "true") << member.body;
}

// Uses up the registration allowance of one address, then registers from a second address and uses
// up that new member's ticket allowance. Both limits are three, and both refusals come with status
// 200 and a text that begins with "Sorry".
TEST_P(AccountE2ELimits, RegistrationsPerAddressAndTicketsPerMemberAreLimited) {
  int before = static_cast<int>(L().Count("SELECT COUNT(*) FROM members"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(L().Register(root_, "limited" + std::to_string(i), kPassword).empty()) << i;
  auto fourth = L().Post("/api/AccountAPI/User_Register?username=limited3&sponser_id=" + root_ +
                         "&firstname=F&lastname=&password=pw123456&email=&mobile=");
  EXPECT_EQ(fourth.status, 200);
  EXPECT_EQ(fourth.Json()["success"], "false");
  EXPECT_EQ(fourth.Json()["message"].get<std::string>().rfind("Sorry", 0), 0u);
  // Three more rows than before means that the refused fourth registration left nothing behind.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), before + 3);
  auto elsewhere = L().PostFrom("203.0.113.9", "/api/AccountAPI/User_Register?username=limited4&sponser_id=" + root_ +
                                                   "&firstname=F&lastname=&password=pw123456&email=&mobile=");
  EXPECT_EQ(elsewhere.Json()["success"], "true") << "another client address has its own count";

  // The member registered from the second address goes on to the ticket part, so it starts with no
  // tickets.
  std::string id = elsewhere.Json()["Data"]["userid"];
  std::string t = L().Login(id, "pw123456");
  ASSERT_FALSE(t.empty());
  for (int i = 0; i < 3; ++i) {
    auto r = L().PostForm("/api/HelpDesk/HelpDeskPost", "query=q" + std::to_string(i) + "&file_name=&uid=" + id, t);
    EXPECT_EQ(r.body.rfind("Your query has been submitted", 0), 0u) << r.body;
  }
  auto refused = L().PostForm("/api/HelpDesk/HelpDeskPost", "query=more&file_name=&uid=" + id, t);
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.body.rfind("Sorry", 0), 0u) << refused.body;
  // The fourth ticket was refused before it was stored; three rows remain.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM tickets"), 3);
}

TEST_P(AccountE2ELimits, ListAnswersKeepTheNewestEntries) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  std::int64_t uid = L().Count("SELECT id FROM members WHERE login_id = '" + a + "'");
  // Writes the tickets straight into the store, since the ticket limit would refuse the fourth
  // through the endpoint. They share one created_at, so the time alone cannot decide which are
  // newest.
  L().store().Run(TxKind::kWrite, [&](Tx& tx) {
    for (int i = 0; i < 8; ++i) {
      tx.Exec("INSERT INTO tickets (member_id, query, status, created_at) VALUES ($1, $2, 'Open', '2026-12-24 10:00:00')",
              {uid, "query " + std::to_string(i)});
    }
  });
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(L().Admin({"transfer-pins", "--to", a, "--plan", "1", "--count", "1", "--remark", "r" + std::to_string(i)}).exit_code, 0);
  }
  json help = L().Get("/api/HelpDesk/helpDesk?userid=" + a, t).Json();
  // Of queries 0 to 7 the five newest are 3 to 7, listed oldest first. The message still counts
  // all eight, so the cut shortens the list and not the total.
  ASSERT_EQ(help["model"].size(), 5u);
  EXPECT_EQ(help["model"][0]["query"], "query 3");
  EXPECT_EQ(help["model"][4]["query"], "query 7");
  EXPECT_EQ(help["message"], "8 tickets");
  json pins = L().Get("/api/Activation/activateEpinList?userid=" + a, t).Json();
  EXPECT_EQ(pins["a"].size(), 5u);
  EXPECT_EQ(pins["message"], "7 unused e-pins");
  json transfers = L().Get("/api/Funds/DisplayFundsTransferByAdmin?userid=" + a, t).Json()["f"];
  ASSERT_EQ(transfers.size(), 5u);
  // Seven transfers carry the remarks r0 to r6; keeping the last five drops r0 and r1.
  EXPECT_EQ(transfers[0]["remark"], "r2");
  EXPECT_EQ(transfers[4]["remark"], "r6");
}

TEST_P(AccountE2ELimits, ConnectionsOverTheCapAreAnsweredBusy) {
  IdleConnections idle(L().port(), 6);
  ASSERT_EQ(idle.open(), 6);
  // Polled because the server may accept the six idle connections a little after the client has
  // opened them.
  EXPECT_TRUE(Eventually([&] { return L().Get("/health").status == 503; })) << "a seventh connection is refused";
  idle.CloseAll();
  // The server notices the closed connections in its own time, so the freed places may take a few
  // tries to show.
  EXPECT_TRUE(Eventually([&] { return L().Get("/health").status == 200; }));
}

TEST_P(AccountE2E, AcceptFailuresBackOffWithOneLogLinePerEpisode) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own checks need descriptors (a pipe to probe memory) and report false faults
  // when none are left, which is this test's whole point.
  GTEST_SKIP() << "not under the sanitizers: they need free descriptors themselves";
#endif
  // Few descriptors, so that accepting fails once some connections are open.
  L().Restart({"/bin/sh", "-c", "ulimit -n 48 && exec \"$0\" \"$@\""});
  {
    // Eighty connections are more than 48 descriptors can hold, so accepting must fail at some
    // point. The inner block ends the life of idle before the recovery is checked.
    IdleConnections idle(L().port(), 80);
    ASSERT_TRUE(Eventually([&] { return L().ServerLog().find("accept failed") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // long enough for a spinning loop to show
  }
  EXPECT_TRUE(Eventually([&] { return L().Get("/health").status == 200; }));
  std::string log = L().ServerLog();
  // Counted after the recovery, so the whole episode, including the 300 ms wait, may have written
  // one line only. A loop that retried and logged at once would have left many.
  EXPECT_EQ(Occurrences(log, "accept failed"), 1u) << log.substr(0, 2000);
  EXPECT_TRUE(L().Alive());
}

// Sends raw requests whose Transfer-Encoding is not plain chunked and expects one 400 and a closed
// connection. A well-formed chunked request at the end shows that the refusal does not reach too
// far.
TEST_P(AccountE2E, TransferEncodingsOtherThanChunkedAreRefusedAndTheConnectionClosed) {
  // The body is itself a complete request with the right secret, so a server that took it for the
  // next request on the connection would answer it.
  const std::string smuggled = std::string("GET /health HTTP/1.1\r\nHost: x\r\nSecretKey: ") + League::kSecret + "\r\n\r\n";
  // "xchunked" and "chunked, identity" both contain the word chunked, so a plain substring test
  // would wrongly accept them.
  for (const char* encoding : {"gzip", "xchunked", "chunked, identity", "identity"}) {
    std::string body = smuggled;
    std::string request = std::string("POST /api/AccountAPI HTTP/1.1\r\nHost: x\r\nSecretKey: ") + League::kSecret +
                          "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: " + encoding +
                          "\r\n\r\n" + body;
    bool closed = false;
    std::string got = RawExchange(L().port(), request, &closed);
    EXPECT_EQ(got.rfind("HTTP/1.1 400", 0), 0u) << encoding << ": " << got;
    // A second status line in the reply would be the answer to the request hidden in the body.
    EXPECT_EQ(Occurrences(got, "HTTP/1.1 "), 1u) << encoding << ": the body was read as a request: " << got;
    EXPECT_TRUE(closed) << encoding;
  }
  // A chunked body is read as one.
  std::string form = "userid=" + root_ + "&password=" + kRootPassword;
  char size[16];
  // Chunk sizes are written in hexadecimal: a form of 26 characters would be announced as 1a. The
  // chunk of size 0 sent after it ends the body.
  std::snprintf(size, sizeof size, "%zx", form.size());
  bool closed = false;
  std::string got = RawExchange(L().port(),
                                std::string("POST /api/AccountAPI HTTP/1.1\r\nHost: x\r\nConnection: close\r\nSecretKey: ") +
                                    League::kSecret + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                    "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + form + "\r\n0\r\n\r\n",
                                &closed);
  EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
  EXPECT_NE(got.find("\"success\":\"true\""), std::string::npos) << got;
}

// Stores a query with line breaks and tabs that would look like an extra ticket row if printed
// raw, then reads the admin tool's listing.
TEST_P(AccountE2E, AdminListingsEscapeWhatMembersWrote) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  ASSERT_EQ(L().PostForm("/api/HelpDesk/HelpDeskPost",
                         "query=" + FormValue("help\n9999\t" + a + "\tAnswered\tforged\tline") + "&file_name=&uid=" + a, t).status,
            200);
  auto list = L().Admin({"list", "tickets"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  EXPECT_EQ(Occurrences(list.out, "\n"), 2u) << "a header and one row:\n" << list.out;
  // The doubled backslashes in this literal stand for single ones, so the listing must show a
  // backslash and a letter where the member sent a real line break or tab.
  EXPECT_NE(list.out.find("help\\n9999\\t"), std::string::npos) << list.out;
}

// Bad flags, bad values, unknown list names and unknown verbs must end with status 2, while asking
// for help is no mistake and ends with 0.
TEST_P(AccountE2E, CommandLineMistakesExitWithStatus2) {
  EXPECT_EQ(RunProgram({BinDir() + "/ludo-account-server", "--no-such-flag"}).exit_code, 2);
  EXPECT_EQ(RunProgram({BinDir() + "/ludo-account-server", "--threads", "many"}).exit_code, 2);
  EXPECT_EQ(L().Admin({"list", "nothing"}).exit_code, 2);
  EXPECT_EQ(L().Admin({"no-such-verb"}).exit_code, 2);
  EXPECT_EQ(RunProgram({BinDir() + "/ludo-account-server", "--help"}).exit_code, 0);
  // A secret shorter than the client's 28 characters is refused with the reason.
  std::ofstream(L().dir() + "/short.secret") << "TOOSHORT";
  // (Under a time limit: a server that took the secret would run until stopped.)
  auto r = RunProgram({"timeout", "20", BinDir() + "/ludo-account-server", "--store", L().store_spec(), "--listen", "127.0.0.1:0",
                       "--secret-file", L().dir() + "/short.secret"});
  // timeout itself exits with 124 when it has to stop the program, so a 2 here is the server's own
  // refusal.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("28"), std::string::npos) << r.err;
}

// Registers sixteen members at once; each registration needs a password hash, and the fixture
// leaves little room for hashing. A request that finds no room must get a 503 at once, while the
// others complete normally.
TEST_P(AccountE2EBusy, AFullHashingQueueIsAnsweredBusyAtOnce) {
  std::atomic<int> ok{0}, busy{0}, other{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&, i] {
      auto r = L().Post("/api/AccountAPI/User_Register?username=flood" + std::to_string(i) + "&sponser_id=" + root_ +
                        "&firstname=F&lastname=&password=pw123456&email=&mobile=");
      // Sorts each answer into success, busy or other. The last must stay at zero, so overload may
      // not show up as some different error.
      if (r.status == 200 && r.Json()["success"] == "true") ++ok;
      else if (r.status == 503) ++busy;
      else ++other;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_GT(busy.load(), 0) << "one worker and one place in the queue cannot take sixteen at once";
  EXPECT_GT(ok.load(), 0);
  EXPECT_EQ(other.load(), 0);
  // The 1 is the root member, present before the flood. Equality works both ways: no acknowledged
  // registration is lost, and no request answered busy has left a member behind.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 1 + ok.load()) << "every acknowledged registration is kept";
  EXPECT_EQ(L().Get("/health").status, 200);
}

// Repeats the parallel guessing with slower hashes, which keep more checks in progress at the same
// moment. The limit of five must hold even while earlier guesses are still being hashed.
TEST_P(AccountE2ESlowHash, ParallelGuessesWithSlowHashesStopAtTheLimit) {
  std::string a = Member(root_, "memberA");
  std::atomic<int> checked{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&, i] {
      auto r = L().Post("/api/AccountAPI?userid=" + a + "&password=guess" + std::to_string(i));
      if (r.Json()["message"] == "Invalid user id or password") ++checked;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_LE(checked.load(), 5);
  // Sixteen guesses against one member must not use up the allowance of another one.
  EXPECT_FALSE(L().Login(root_, kRootPassword).empty()) << "another member from the same address logs in";
}

}  // namespace ludo::account::e2e
