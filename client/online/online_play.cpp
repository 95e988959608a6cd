#include "client/online/online_play.h"

#include "client/account/login_manager.h"

#include "client/match/common_data.h"
#include "client/match/on_winner.h"
#include "client/match/player.h"
#include "client/online/game_commands.h"
#include "client/online/online_table_setup.h"
#include "client/online/running_table.h"
#include "client/online/sfs_event_handler.h"
#include "client/online/sfs_game.h"
#include "client/match/user_data.h"
#include "client/realtime/zone_manager.h"
#include "client/shell/lobby.h"
#include "platform/client_settings.h"
#include "platform/services.h"
#include "client/realtime/sfs.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

void SendPlayerWin(const std::string& winPlayer, int winCount, int colorIndex) {
  SFS::SendExtensionRequest(online::Cmd::kOnPlayerWin, online::MakeOnPlayerWin(winPlayer, winCount, colorIndex));
}

void LeaveOnline() {
  RunningTable::End();
  const auto logOut = [] {
    SFS::Logout([] {
      SFS::Disconnect();
      if (GameObject* host = GameObject::Find("SFS")) GameObject::Destroy(host);
      if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
    });
  };
  // Without a room (the connection dropped after the table ended) there is none to leave; logging
  // out and disconnecting then succeed at once, so the way back to the lobby stays open.
  if (!SFS::currentRoom()) return logOut();
  SFS::LeaveRoom(SFS::currentRoom(), logOut, [](const std::string& error) { Debug::Log("error : " + error); });
}

// At the lobby: a table this member was playing when the app ended, still within its grace
// period, takes the member straight back to it; the table scene logs in with the saved ticket.
void BackToSavedTable() {
  const ClientSettings* settings = Services::Get().settings;
  const double grace = settings ? settings->tableGraceSeconds : ClientSettings{}.tableGraceSeconds;
  if (UserData::username.empty() || !RunningTable::Restore(UserData::username, grace)) return;
  const online::TableSession& table = *RunningTable::current();
  SFS::configuration().serverAddress = table.host;
  SFS::configuration().serverPort = table.port;
  ZoneManager::gameRoom = table.room;
  UserData::tokenColor = static_cast<TokenColor>(table.tokenColor);
  UserData::totalPlayer = table.seats == 4 ? TotalPlayer::FOUR : TotalPlayer::TWO;
  UserData::isLocal = false;
  UserData::isCom = false;
  Debug::Log("back to the running table " + table.room);
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kMultiplayer);
}

}  // namespace

void InstallOnlinePlay() {
  OnlineTableSetup::Install();
  Lobby::OnOpened() = &BackToSavedTable;
  LoginManager::credentialHooks().loggedIn = [](const std::string& member, const std::string& password) {
    RunningTable::Unlock(member, password);
  };
  LoginManager::credentialHooks().loggedOut = &RunningTable::Lock;
  OnWinner::hooks().sendPlayerWin = &SendPlayerWin;
  OnWinner::hooks().leaveOnline = &LeaveOnline;
}

void OnlineResultLink::OnEnable() {
  listed_ = false;
  win_ = SFSEventHandler::OnPlayerWin.Add([this](std::string name, int place, TokenColor color) {
    // The server may end the table before this device has finished showing the last move; its
    // list is the result, and a finish seen here afterwards adds nothing to it.
    if (screen && !listed_) screen->OnPlayerWin(name, place, color);
  });
  list_ = SFSGame::onWinner.Add([this] {
    listed_ = true;
    if (!screen) return;
    // The server names colours of its own board; a player seated on this device is shown in the
    // colour this device gave it.
    std::vector<int> colors = SFSGame::LoadWinData.colorIndex;
    for (std::size_t i = 0; i < colors.size() && i < SFSGame::LoadWinData.username.size(); ++i) {
      SFSEventHandler::LoadPlayer* slot =
          SFSEventHandler::instance_ ? SFSEventHandler::instance_->SlotOf(SFSGame::LoadWinData.username[i]) : nullptr;
      if (slot && CommonData::instance) colors[i] = CommonData::instance->getColorIndex(slot->player->color_);
    }
    screen->OnSFSWin(SFSGame::LoadWinData.username, SFSGame::LoadWinData.winnerCount, colors);
  });
  fair_ = SFSGame::OnFairDiceChecked.Add([this] {
    if (!fairDice) return;
    fairDice->text = online::FairDiceLine(SFSGame::LoadFairDice);
    fairDice->gameObject().SetActive(true);
  });
}

void OnlineResultLink::OnDisable() {
  SFSEventHandler::OnPlayerWin.Remove(win_);
  SFSGame::onWinner.Remove(list_);
  SFSGame::OnFairDiceChecked.Remove(fair_);
  win_ = list_ = fair_ = 0;
}

}  // namespace ludo
