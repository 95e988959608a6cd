#include "client/online/online_play.h"

#include "client/match/common_data.h"
#include "client/match/on_winner.h"
#include "client/match/player.h"
#include "client/online/game_commands.h"
#include "client/online/online_table_setup.h"
#include "client/online/sfs_event_handler.h"
#include "client/online/sfs_game.h"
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
  SFS::LeaveRoom(
      SFS::currentRoom(),
      [] {
        SFS::Logout([] {
          SFS::Disconnect();
          if (GameObject* host = GameObject::Find("SFS")) GameObject::Destroy(host);
          if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
        });
      },
      [](const std::string& error) { Debug::Log("error : " + error); });
}

}  // namespace

void InstallOnlinePlay() {
  OnlineTableSetup::Install();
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
