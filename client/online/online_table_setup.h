// OnlineTableSetup: the table-setup screen's online path, on the same object as the screen
// (PlayerLocalPreference). Save for an online match calls OnGetRoom: the account server must allow
// the match (its answer names the pool and carries the member's game-server ticket), then the
// member is logged into the game zone with that ticket as the password, or, already connected,
// switched to it, and "JoinTable" asks for a table. The game server's "JoinTable" answer stores the
// dealt room in ZoneManager::gameRoom and loads "Multiplayer".
//
// The ticket is held in memory (the session facade's login password, and RunningTable, which also
// keeps it in the app's data folder while the table runs, so a restarted device can come back to
// it); it is never logged.
#pragma once

#include <string>

#include "client/realtime/sfs.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class PlayerLocalPreference;

class OnlineTableSetup : public Component {
 public:
  PlayerLocalPreference* preference = nullptr;  // the screen whose choice is sent

  // Installs the online path into the table-setup screen (PlayerLocalPreference::Matchmaking).
  static void Install();

  // Restarts the match-begin request for UserData::username.
  void OnGetRoom();
  // Logs in (or switches zone) with `ticket`, then sends "JoinTable".
  void Logingame(const std::string& pool, const std::string& ticket);
  void OnExtensionRecieved(const std::string& cmd, const DataObject& objOut, const SFS::Room& room);
  void HandleJoinTable(const DataObject& dataObject);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int TableSize() const;
  EventToken response_ = 0;
};

}  // namespace ludo
