// TableSession: what a device needs to come back to the online table it plays, also after the app
// was killed: the game server, the zone, the member and its match ticket, the table's room and
// commitment, the seat choice the board layout depends on, and two times (Unix seconds): when the
// table started and when this device last saw it running.
//
// The ticket (signed by the account server, naming the member and its pool) is what lets the member
// back in, so it is a credential: in memory it is plain, but the file only ever holds it sealed with
// a key derived from the member's password (see ticket_seal.h), with the key's salt beside it. The
// password and the key are never part of it; a saved table is opened again only after its member
// logged in with the same password on this device.
//
// Kept in one small file of "key=value" lines in the app's data folder, readable by the owner only,
// written through a temporary file and a rename so a crash never leaves half of one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/online/ticket_seal.h"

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

// A saved table as its file has it: the session with an empty ticket, and the ticket still sealed.
struct SavedTableSession {
  TableSession session;
  std::string sealedTicket;
  std::string salt;
};

// The file's text, the ticket sealed by `key` ("sealedTicket", with "salt" the key's salt). Empty
// when a value holds a line break (nothing is written then).
std::string EncodeTableSession(const TableSession& session, const TicketKey& key);
// Nothing when a line is malformed, a key is missing or a number is out of range.
std::optional<SavedTableSession> DecodeTableSession(const std::string& text, std::string* problem);
// The session with its ticket; nothing when `key` does not open the sealed ticket (another password
// or salt, or a changed byte).
std::optional<TableSession> OpenTableSession(const SavedTableSession& saved, const TicketKey& key);

// What LoadTableSession's `problem` says when there is no file at all.
inline constexpr char kNoSavedTable[] = "no saved table";

// The session file in `folder` ("table-session"): save (creating the folder), load, remove.
bool SaveTableSession(const std::string& folder, const TableSession& session, const TicketKey& key,
                      std::string* problem);
std::optional<SavedTableSession> LoadTableSession(const std::string& folder, std::string* problem);
void RemoveTableSession(const std::string& folder);

}  // namespace ludo::online
