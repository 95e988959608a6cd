#include "client/online/table_rejoin.h"

#include <chrono>

#include "client/online/running_table.h"
#include "client/online/sfs_event_handler.h"
#include "client/realtime/sfs.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"
#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {
namespace {

constexpr char kTakenOver[] = "logged in from another connection";
constexpr double kRoomWaitSeconds = 5;     // after the login, for the server to seat us again
constexpr double kGiveUpShownSeconds = 2;  // game time the notice shows before "Lobby"

double GraceSeconds() {
  const ClientSettings* settings = Services::Get().settings;
  return settings ? settings->tableGraceSeconds : ClientSettings{}.tableGraceSeconds;
}

bool InTableRoom(const std::string& room) {
  SFS::Room joined = SFS::currentRoom();
  return SFS::userLoggedIn && joined && joined->name == room;
}

}  // namespace

std::function<double()>& TableRejoin::Clock() {
  static std::function<double()> clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  return clock;
}

void TableRejoin::OnDisable() {
  DisconnectionHandler::OnDisable();
  schedule_.reset();
  attempt_.reset();
  rejoin_ = {};
}

void TableRejoin::Update() {
  if (!away() && SFS::connectedToServer) RunningTable::Alive();
}

Routine TableRejoin::OnConnectionLost_c(std::string error) {
  if (!RunningTable::running() || error == "manual") co_return;
  if (error == kTakenOver) {
    Debug::Log("the table is played from another connection now; this device does not come back to it");
    co_return;
  }
  if (IsRunning(rejoin_)) {
    // A loss while an attempt is under way (its connection dropped before the login was answered) is
    // that attempt's failure. The handler's own check ("UNKNOWN": no connection, as we know) is not.
    if (error != "UNKNOWN" && attempt_ && !attempt_->done) {
      attempt_->done = true;
      attempt_->error = error;
    }
    co_return;
  }
  if (!schedule_) schedule_.emplace(GraceSeconds());
  schedule_->Lost(Clock()());
  rejoin_ = StartRoutine(Rejoin(), "Rejoin");
  co_return;
}

Routine TableRejoin::Rejoin() {
  const online::TableSession session = *RunningTable::current();
  Debug::Log("connection to the table lost; coming back to " + session.room);
  ShowNotice(kReconnecting);
  if (SFSEventHandler* table = SFSEventHandler::instance_) {
    SFSEventHandler::breakTurn = true;
    table->StopAllTurn();
  }
  std::string last_error = "no attempt";
  while (true) {
    std::optional<double> due = schedule_->NextAttempt();
    if (!due) break;
    while (Clock()() < *due) co_await NextFrame{};

    auto attempt = std::make_shared<Attempt>();
    attempt_ = attempt;
    Debug::Log("back to the table: attempt " + std::to_string(schedule_->failures() + 1));
    SFS::Login(
        session.member, session.ticket, session.zone,
        [attempt] {
          if (attempt->done) return;
          attempt->done = true;
          attempt->ok = true;
        },
        [attempt](const std::string& error) {
          if (attempt->done) return;
          attempt->done = true;
          attempt->error = error;
          // A connection that failed comes back as the connection's error; a refused login leaves the
          // connection up and says why.
          attempt->refused = SFS::connectedToServer;
        });
    while (!attempt->done) co_await NextFrame{};
    attempt_.reset();

    if (attempt->ok) {
      // The server seats us again by itself; its redraw follows the room.
      const double until = Clock()() + kRoomWaitSeconds;
      while (!InTableRoom(session.room) && SFS::connectedToServer && Clock()() < until) co_await NextFrame{};
      if (InTableRoom(session.room)) {
        schedule_->Back();
        if (notice) notice->SetActive(false);
        Debug::Log("back at the table " + session.room);
        co_return;
      }
      if (!SFS::connectedToServer) {  // lost again: the loss was handled as a failure above
        last_error = "the connection dropped again";
        schedule_->Failed(Clock()());
        continue;
      }
      GiveUp("logged in, but the table took us back no more");
      co_return;
    }
    last_error = attempt->error;
    Debug::Log("back to the table failed: " + last_error);
    if (attempt->refused) {
      GiveUp("the server refused the login: " + last_error);
      co_return;
    }
    schedule_->Failed(Clock()());
  }
  GiveUp("the grace period is over (" + last_error + ")");
}

void TableRejoin::ShowNotice(const std::string& text) {
  if (noticeText) noticeText->text = text;
  if (notice) notice->SetActive(true);
}

void TableRejoin::GiveUp(const std::string& why) {
  Debug::Log("not back at the table: " + why);
  ShowNotice(kGaveUp);
  schedule_.reset();
  RunningTable::End();
  SFS::Disconnect();
  StartRoutine(
      [](double seconds) -> Routine {
        co_await WaitSeconds{seconds};
        if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
      }(kGiveUpShownSeconds),
      "GiveUp");
}

}  // namespace ludo
