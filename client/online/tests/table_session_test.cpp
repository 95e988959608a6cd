// The saved table session: its text round trip with the ticket sealed, the refusal of damaged files,
// and the file itself in a real temporary folder (owner-only, replaced whole, no ticket in it).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/online/table_session.h"

namespace ludo::online {
namespace {

// Gives a session that encodes, decodes and opens without complaint, so a test can spoil one field
// and know that this field alone caused the refusal.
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

const TicketKey& Key() {
  // Deriving a key is slow and memory-hungry on purpose, so the static does it once for all tests
  // in the process. The salt is random for each run, which is why the tests compare with
  // Key().salt() and not with a literal.
  static const TicketKey key = *TicketKey::Derive("the member's password", TicketKey::NewSalt());
  return key;
}

TEST(TableSessionTest, TheTextRoundTripsWithTheTicketSealedAndDamagedTextIsRefusedNamingWhy) {
  const TableSession s = Sample();
  const std::string good = EncodeTableSession(s, Key());
  EXPECT_EQ(good.find(s.ticket), std::string::npos);
  EXPECT_EQ(good.find("ticket=v1"), std::string::npos);
  EXPECT_NE(good.find("salt=" + Key().salt() + "\n"), std::string::npos);
  const std::optional<SavedTableSession> saved = DecodeTableSession(good, nullptr);
  ASSERT_TRUE(saved);
  // Decoding takes no key, so the ticket comes back empty. The salt comes back with it, and a
  // caller needs that salt to derive the key for OpenTableSession.
  EXPECT_EQ(saved->session.ticket, "");
  EXPECT_EQ(saved->salt, Key().salt());
  EXPECT_EQ(OpenTableSession(*saved, Key()), s);

  // Another password's key, or another salt beside the sealed ticket, opens nothing.
  EXPECT_FALSE(OpenTableSession(*saved, *TicketKey::Derive("another password", Key().salt())));
  SavedTableSession other_salt = *saved;
  // The key and the sealed text stay as they were and only the salt beside them changes, so the
  // refusal has to depend on the salt itself.
  other_salt.salt = TicketKey::NewSalt();
  EXPECT_FALSE(OpenTableSession(other_salt, Key()));

  TableSession broken = s;
  // The text holds one key=value per line, so a line break inside a value would start a false
  // line; encoding answers with empty text instead.
  broken.room = "a\nb";
  EXPECT_EQ(EncodeTableSession(broken, Key()), "");

  // Edits the first match in a copy of the good text. `from` must occur there: otherwise find
  // gives npos and replace throws std::out_of_range, so a changed format cannot slip by unnoticed.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each text has one defect and the exact message expected for it. For example, 99330 is a number
  // but exceeds the highest port, 65535.
  const std::pair<std::string, std::string> cases[] = {
      {replaced("port=9933", "port=99330"), "bad port"},
      {replaced("seats=4", "seats=3"), "bad seats"},
      {replaced("tokenColor=1", "tokenColor=x"), "bad tokenColor"},
      {replaced("aliveAt=1798000042", "aliveAt=-5"), "bad time"},
      {replaced("salt=" + Key().salt(), "salt="), "an empty host, zone, member, sealedTicket, salt or room"},
      {replaced("sealedTicket=", "ticket=v1.cGF5bG9hZA.bWFj\nx="), "missing key 'sealedTicket'"},  // the older, plain file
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
  // mkdtemp overwrites the six X characters in place, so it needs a writable string, and `root`
  // may be copied from it only afterwards.
  std::string pattern = ::testing::TempDir() + "table-session-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern, folder = root + "/data";
  std::string problem;
  EXPECT_FALSE(LoadTableSession(folder, &problem));
  EXPECT_EQ(problem, kNoSavedTable);

  TableSession s = Sample();
  ASSERT_TRUE(SaveTableSession(folder, s, Key(), &problem)) << problem;
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/table-session").c_str(), &st), 0);
  // The mask drops the file-type bits of st_mode and leaves the permissions: read and write for
  // the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The second save differs from the first, so loading a session equal to `s` proves that the
  // newer content replaced the older.
  s.aliveAt += 2;
  ASSERT_TRUE(SaveTableSession(folder, s, Key(), &problem));
  const std::optional<SavedTableSession> loaded = LoadTableSession(folder, nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(OpenTableSession(*loaded, Key()), s);
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session.tmp"));
  std::stringstream text;
  text << std::ifstream(folder + "/table-session").rdbuf();
  EXPECT_NE(text.str().find("member=LD1001\n"), std::string::npos);
  EXPECT_EQ(text.str().find(s.ticket), std::string::npos);

  std::ofstream(folder + "/table-session") << "host=x\n";  // a damaged file reads as none
  EXPECT_FALSE(LoadTableSession(folder, &problem));
  RemoveTableSession(folder);
  EXPECT_FALSE(std::filesystem::exists(folder + "/table-session"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ludo::online
