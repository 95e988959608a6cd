// TableRejoin: the online table's connection watch (a DisconnectionHandler whose loss routine comes
// back to the table).
//
// When the game-server connection is lost while the table runs (RunningTable::running) the device
// tries to come back for as long as the server keeps the seat (the client setting
// table_grace_seconds, counted from the drop): it opens a new connection and logs in with the same
// name and match ticket into the same zone, retrying on the back-off of RejoinSchedule. The server
// takes over the stale session, puts the member back into the table's room itself and sends what
// the table needs to be redrawn ("Info", "TableState", "TurnStatus"), which the protocol handler and
// the match flow apply. While away the notice shows "Reconnecting..." and no dice of this device can
// be pressed. The same routine takes the member back after a restart: the activation's connection
// check finds no connection while a restored table runs.
//
// Not every loss is one to come back from: a disconnect the app asked for ("manual"), a table that
// is not running (before its start, after its end or after leaving it), and a connection taken over
// by another login of the member ("logged in from another connection": the member plays on another
// device, and coming back here would take the table away from it). A login the server refuses (the
// ticket expired, for one) ends the attempts at once. When the device does not get back in time,
// the notice says so, the table is forgotten and the member goes back to "Lobby" after 2 s.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/online/rejoin_schedule.h"
#include "client/realtime/disconnection_handler.h"

namespace ludo {

class GameObject;
class Text;

class TableRejoin : public DisconnectionHandler {
 public:
  GameObject* notice = nullptr;  // shown while away
  Text* noticeText = nullptr;

  static constexpr char kReconnecting[] = "Reconnecting...";
  static constexpr char kGaveUp[] = "Could not get back to the table";

  // Seconds on a steady wall clock, not game time: the server's grace period runs on the wall clock,
  // and headless frames run much faster than it. Tests replace it.
  static std::function<double()>& Clock();

  bool away() const { return schedule_ && schedule_->away(); }

 protected:
  void OnDisable() override;
  void Update() override;
  Routine OnConnectionLost_c(std::string error) override;

 private:
  // What one login attempt came to; shared with the session's callbacks, which may outlive us.
  struct Attempt {
    bool done = false;
    bool ok = false;
    bool refused = false;  // the server said no: trying again will not help
    std::string error;
  };
  Routine Rejoin();
  void ShowNotice(const std::string& text);
  void GiveUp(const std::string& why);

  std::optional<online::RejoinSchedule> schedule_;
  std::shared_ptr<Attempt> attempt_;
  RoutineHandle rejoin_;
};

}  // namespace ludo
