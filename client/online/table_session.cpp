/*
 * Turns a table session into key=value text with its ticket sealed, and back in two stages.
 * Decoding checks the fields without a key and yields a session whose ticket is empty; opening
 * then takes the TicketKey and fills the ticket in. Saving and loading wrap the text around one
 * file in the given folder. Bad input comes back as false or nullopt, and saving, loading and
 * decoding can also give a reason.
 */
#include "client/online/table_session.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/atomic_file.h"

namespace ludo::online {
namespace {

constexpr char kFileName[] = "table-session";

template <typename T>
bool ParseNumber(const std::string& text, T min, T max, T* out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so ptr must have reached the end:
  // "80x" is refused although 80 was read. Empty text and overflow show up in ec.
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  *out = value;
  return true;
}

}  // namespace

std::string EncodeTableSession(const TableSession& s, const TicketKey& key) {
  const std::pair<const char*, std::string> lines[] = {
      {"host", s.host},
      {"port", std::to_string(s.port)},
      {"zone", s.zone},
      {"member", s.member},
      {"sealedTicket", key.Seal(s.ticket)},
      {"salt", key.salt()},
      {"room", s.room},
      {"commit", s.commit},
      {"tokenColor", std::to_string(s.tokenColor)},
      {"seats", std::to_string(s.seats)},
      {"startedAt", std::to_string(s.startedAt)},
      {"aliveAt", std::to_string(s.aliveAt)},
  };
  std::string text;
  // In this loop key is the name of a line and hides the TicketKey, which did its work when the
  // array was built.
  for (const auto& [key, value] : lines) {
    // A line break would split the value into a second line when read back, so the whole text is
    // given up.
    if (value.find_first_of("\r\n") != std::string::npos) return "";
    text += std::string(key) + "=" + value + "\n";
  }
  return text;
}

std::optional<SavedTableSession> DecodeTableSession(const std::string& text, std::string* problem) {
  const auto fail = [problem](std::string why) -> std::optional<SavedTableSession> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return fail("malformed line '" + line.substr(0, 40) + "'");
    // The split is at the first '=', so "room=a=b" gives room the value "a=b". A repeated key
    // keeps its last value.
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Only presence is checked here, so an empty commit, as before "FairDice", is accepted.
  for (const char* key : {"host", "port", "zone", "member", "sealedTicket", "salt", "room", "commit", "tokenColor", "seats",
                          "startedAt", "aliveAt"}) {
    if (!values.count(key)) return fail(std::string("missing key '") + key + "'");
  }
  TableSession s;
  s.host = values["host"];
  s.zone = values["zone"];
  s.member = values["member"];
  s.room = values["room"];
  s.commit = values["commit"];
  SavedTableSession saved;
  saved.sealedTicket = values["sealedTicket"];
  saved.salt = values["salt"];
  if (s.host.empty() || s.zone.empty() || s.member.empty() || saved.sealedTicket.empty() || saved.salt.empty() ||
      s.room.empty()) {
    return fail("an empty host, zone, member, sealedTicket, salt or room");
  }
  if (!ParseNumber(values["port"], 1, 65535, &s.port)) return fail("bad port");
  if (!ParseNumber(values["tokenColor"], 0, 3, &s.tokenColor)) return fail("bad tokenColor");
  if (!ParseNumber(values["seats"], 2, 4, &s.seats) || s.seats == 3) return fail("bad seats");
  // The type is spelled out because 0 is an int and INT64_MAX is not, which would leave T
  // ambiguous.
  if (!ParseNumber<std::int64_t>(values["startedAt"], 0, INT64_MAX, &s.startedAt) ||
      !ParseNumber<std::int64_t>(values["aliveAt"], 0, INT64_MAX, &s.aliveAt)) {
    return fail("bad time");
  }
  saved.session = std::move(s);
  return saved;
}

std::optional<TableSession> OpenTableSession(const SavedTableSession& saved, const TicketKey& key) {
  // A key with another salt is turned away before Open is tried.
  if (saved.salt != key.salt()) return std::nullopt;
  std::optional<std::string> ticket = key.Open(saved.sealedTicket);
  if (!ticket || ticket->empty()) return std::nullopt;
  TableSession session = saved.session;
  session.ticket = std::move(*ticket);
  return session;
}

bool SaveTableSession(const std::string& folder, const TableSession& session, const TicketKey& key,
                      std::string* problem) {
  const std::string text = EncodeTableSession(session, key);
  if (text.empty()) {
    if (problem) *problem = "a value holds a line break";
    return false;
  }
  std::error_code ec;
  // The error code keeps this from throwing; a folder that is still missing makes the write below
  // fail.
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + "/" + kFileName;
  // Owner only, although the ticket in it is sealed: the rest names the member and its table.
  if (!WriteFileAtomically(path, text, 0600)) {
    if (problem) *problem = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<SavedTableSession> LoadTableSession(const std::string& folder, std::string* problem) {
  std::ifstream in(folder + "/" + kFileName);
  if (!in) {
    if (problem) *problem = kNoSavedTable;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return DecodeTableSession(text.str(), problem);
}

void RemoveTableSession(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove(folder + "/" + kFileName, ec);
}

}  // namespace ludo::online
