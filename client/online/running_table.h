// RunningTable: the online table this device plays now. The table setup fills it (member, ticket,
// game server, seat choice), the "JoinTable" answer names its room, and once the table starts (its
// "FairDice") it is kept in the app's data folder too, refreshed while the table runs, so a device
// that was killed mid-table can come back to it. It is forgotten, in memory and on disk, when the
// table ends ("winner"), when the member leaves it on purpose, and when coming back has failed.
//
// On disk its ticket is sealed with a key derived from the member's password, handed over once at
// each login (Unlock) and forgotten at logout (Lock). Without a key (no login with a password in this
// process) the table is kept in memory only: a lost connection still comes back, a restart does not.
//
// Process-wide, main thread only (the key is derived on a thread of its own; see Unlock).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/online/table_session.h"

namespace ludo {

class RunningTable {
 public:
  using Session = std::optional<online::TableSession>;
  // The table being set up or played; none outside an online table.
  static const Session& current();
  // The table has started: a lost connection is worth coming back for.
  static bool running() { return running_; }

  // Matchmaking begins: forgets any earlier table.
  static void Prepare(online::TableSession session);
  static void Dealt(const std::string& room);
  // The table starts with this commitment: saved from now on.
  static void Started(const std::string& commit);
  // The table is still running: the saved time is refreshed (at most every 2 s).
  static void Alive();
  // The table is over or left: forgotten, also on disk.
  static void End();
  // At the lobby: a saved table of `member` last seen running less than `graceSeconds` ago, whose
  // ticket this login's key opens, becomes the current, running table (true). Any other saved table
  // (another member's, too old, another password's, damaged or of an older format) is removed.
  static bool Restore(const std::string& member, double graceSeconds);

  // `member` logged in with `password`: the key for its saved table is derived with the salt of a
  // table of that member saved on this device (so the table of a killed app opens again) or a new
  // one. The derivation (~0.1 s, 64 MiB) runs on a thread of its own and is waited for where the key
  // is first needed (Restore, or the first save). Only the key and its salt are kept.
  static void Unlock(const std::string& member, std::string password);
  // The member logged out: the key is forgotten.
  static void Lock();

  // Unix seconds; tests replace it.
  static std::function<std::int64_t()>& WallClock();

 private:
  static void Save();
  static inline bool running_ = false;
};

}  // namespace ludo
