/*
 * Takes a member from the table-setup screen to a dealt online table. The account server's
 * approval supplies a pool and a ticket, the ticket opens the game zone, and a "JoinTable" request
 * goes out once that succeeds. The answer comes back through the extension event, which is heard
 * only between OnEnable and OnDisable. RunningTable follows along: prepared before the game server
 * is contacted, given its room when the answer arrives.
 */
#include "client/online/online_table_setup.h"

#include "client/account/match_begin.h"
#include "client/match/player_local_preference.h"
#include "client/match/user_data.h"
#include "client/online/game_commands.h"
#include "client/online/running_table.h"
#include "client/realtime/zone_manager.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

void OnlineTableSetup::Install() {
  // The hook captures no component but looks one up on the screen that calls it, so it can be
  // installed before such a screen exists.
  PlayerLocalPreference::Matchmaking() = [](PlayerLocalPreference& screen) {
    if (auto* online = screen.gameObject().GetComponent<OnlineTableSetup>()) {
      online->OnGetRoom();
    } else {
      Debug::Log("this table setup has no online path");
    }
  };
}

void OnlineTableSetup::OnEnable() {
  response_ = SFS::ExtensionResponseReceived.Add(
      [this](const std::string& cmd, const DataObject& data, const SFS::Room& room) {
        OnExtensionRecieved(cmd, data, room);
      });
}

void OnlineTableSetup::OnDisable() {
  SFS::ExtensionResponseReceived.Remove(response_);
  response_ = 0;
}

int OnlineTableSetup::TableSize() const {
  // Without a linked screen the stored choice counts; any value other than FOUR gives a table of
  // two.
  const TotalPlayer size = preference ? preference->player_ : UserData::totalPlayer;
  return size == TotalPlayer::FOUR ? 4 : 2;
}

void OnlineTableSetup::OnGetRoom() {
  MatchBegin::Send(*this, UserData::username,
                   [this](const std::string& pool, const std::string& ticket) { Logingame(pool, ticket); });
}

void OnlineTableSetup::Logingame(const std::string& pool, const std::string& ticket) {
  const int size = TableSize();
  online::TableSession table;
  table.host = SFS::configuration().serverAddress;
  table.port = SFS::configuration().serverPort;
  table.zone = ZoneManager::gameZone;
  table.member = UserData::username;
  table.ticket = ticket;
  table.tokenColor = static_cast<int>(UserData::tokenColor);
  table.seats = size;
  // This discards the earlier table, saved file included, before the game server is asked for a
  // new one.
  RunningTable::Prepare(std::move(table));
  if (SFS::connectedToServer) {
    // SwitchZone takes no password argument, so the ticket is set on the session first. This path
    // sends "JoinTable" without a pool, while a fresh login names it.
    SFS::SetSessionPassword(ticket);
    SFS::SwitchZone(
        ZoneManager::gameZone,
        [size] { SFS::SendExtensionRequest(online::Cmd::kJoinTable, online::MakeJoinTable(size, std::nullopt)); },
        [](const std::string& error) { Debug::Log("error : " + error); });
    return;
  }
  SFS::Connect(
      [size, pool, ticket] {
        // These callbacks may run after this method has returned, so size, pool and ticket are
        // captured by value.
        SFS::Login(
            UserData::username, ticket, ZoneManager::gameZone,
            [size, pool] { SFS::SendExtensionRequest(online::Cmd::kJoinTable, online::MakeJoinTable(size, pool)); },
            [](const std::string& error) { Debug::Log("login Error : " + error); });
      },
      [](const std::string&) { MessageManager::Show("check connection connection"); });
}

void OnlineTableSetup::OnExtensionRecieved(const std::string& cmd, const DataObject& objOut, const SFS::Room&) {
  if (cmd == online::Cmd::kJoinTable) HandleJoinTable(objOut);
}

void OnlineTableSetup::HandleJoinTable(const DataObject& dataObject) {
  std::string problem;
  auto answer = online::ReadJoinTable(dataObject, &problem);
  if (!answer) {
    Debug::LogWarning("ignored \"JoinTable\": " + problem);
    return;
  }
  // A readable answer without status changes nothing: the screen stays and the prepared table has
  // no room.
  if (!answer->status) return;
  ZoneManager::gameRoom = answer->gamename;
  // Both records of the room are filled before the match scene is requested, so they are ready
  // when it starts.
  RunningTable::Dealt(answer->gamename);
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kMultiplayer);
}

}  // namespace ludo
