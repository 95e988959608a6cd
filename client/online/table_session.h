// TableSession: what a device needs to come back to the online table it plays, also after the app
// was killed: the game server, the zone, the member and its match ticket, the table's room and
// commitment, the seat choice the board layout depends on, and two times (Unix seconds): when the
// table started and when this device last saw it running.
//
// The member's password is never part of it: the ticket (signed by the account server, short-lived,
// naming the member and its pool) is what lets the member back in, and it expires by itself.
//
// Kept in one small file of "key=value" lines in the app's data folder, readable by the owner only,
// written through a temporary file and a rename so a crash never leaves half of one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ludo::online {

struct TableSession {
  std::string host;
  int port = 0;
  std::string zone;
  std::string member;
  std::string ticket;
  std::string room;
  std::string commit;        // "" until the table's "FairDice"
  int tokenColor = 0;        // the member's chosen colour (TokenColor number)
  int seats = 0;             // 2 or 4
  std::int64_t startedAt = 0;
  std::int64_t aliveAt = 0;

  friend bool operator==(const TableSession&, const TableSession&) = default;
};

// The file's text. Empty when a value holds a line break (nothing is written then).
std::string EncodeTableSession(const TableSession& session);
// Nothing when a line is malformed, a key is missing or a number is out of range.
std::optional<TableSession> DecodeTableSession(const std::string& text, std::string* problem);

// The session file in `folder` ("table-session"): save (creating the folder), load, remove.
bool SaveTableSession(const std::string& folder, const TableSession& session, std::string* problem);
std::optional<TableSession> LoadTableSession(const std::string& folder, std::string* problem);
void RemoveTableSession(const std::string& folder);

}  // namespace ludo::online
