// The saved table session: its text round trip, the refusal of damaged files, and the file itself in
// a real temporary folder (owner-only, replaced whole).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "client/online/table_session.h"

namespace ludo::online {
namespace {

TableSession Sample() {
  TableSession s;
  s.host = "127.0.0.1";
  s.port = 9933;
  s.zone = "LudoGame";
  s.member = "LD1001";
  s.ticket = "v1.cGF5bG9hZA.bWFj";
  s.room = "table-0123456789ab";
  s.commit = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  s.tokenColor = 1;
  s.seats = 4;
  s.startedAt = 1798000000;
  s.aliveAt = 1798000042;
  return s;
}

TEST(TableSessionTest, TheTextRoundTripsAndDamagedTextIsRefusedNamingWhy) {
  const TableSession s = Sample();
  EXPECT_EQ(DecodeTableSession(EncodeTableSession(s), nullptr), s);

  TableSession broken = s;
  broken.room = "a\nb";
  EXPECT_EQ(EncodeTableSession(broken), "");

  const std::string good = EncodeTableSession(s);
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, std::string> cases[] = {
      {replaced("port=9933", "port=99330"), "bad port"},
      {replaced("seats=4", "seats=3"), "bad seats"},
      {replaced("tokenColor=1", "tokenColor=x"), "bad tokenColor"},
      {replaced("aliveAt=1798000042", "aliveAt=-5"), "bad time"},
      {replaced("ticket=v1.cGF5bG9hZA.bWFj", "ticket="), "an empty host, zone, member, ticket or room"},
      {replaced("room=", "rom="), "missing key 'room'"},
      {good + "garbage\n", "malformed line 'garbage'"},
  };
  for (const auto& [text, why] : cases) {
    std::string problem;
    EXPECT_FALSE(DecodeTableSession(text, &problem)) << why;
    EXPECT_EQ(problem, why);
  }
}

TEST(TableSessionTest, TheFileIsTheOwnersOnlyAndIsReplacedWhole) {
  std::string pattern = ::testing::TempDir() + "table-session-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern, folder = root + "/data";
  std::string problem;
  EXPECT_FALSE(LoadTableSession(folder, &problem));
  EXPECT_EQ(problem, "no saved table");

  TableSession s = Sample();
  ASSERT_TRUE(SaveTableSession(folder, s, &problem)) << problem;
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/table-session").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  s.aliveAt += 2;
  ASSERT_TRUE(SaveTableSession(folder, s, &problem));
  EXPECT_EQ(LoadTableSession(folder, nullptr), s);
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session.tmp"));

  std::ofstream(folder + "/table-session") << "host=x\n";  // a damaged file reads as none
  EXPECT_FALSE(LoadTableSession(folder, &problem));
  RemoveTableSession(folder);
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ludo::online
