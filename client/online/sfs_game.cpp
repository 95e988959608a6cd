#include "client/online/sfs_game.h"

#include "client/match/user_data.h"
#include "client/online/waiting_screen.h"
#include "client/realtime/zone_manager.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {
namespace {

constexpr char kLeftZone[] = "BasicExamples";

void Ignored(const std::string& cmd, const std::string& problem) {
  Debug::LogWarning("ignored \"" + cmd + "\": " + problem);
}

}  // namespace

SFSGame* SFSGame::instance_ = nullptr;

void SFSGame::OnEnable() {
  instance_ = this;
  Debug::Log("game name : " + ZoneManager::gameRoom);
  SFS::JoinRoom(
      ZoneManager::gameRoom, [](const RealtimeRoom&) {},
      [](const std::string& error) { Debug::Log("error : " + error); });
  response_ = SFS::ExtensionResponseReceived.Add(
      [this](const std::string& cmd, const DataObject& data, const SFS::Room& room) {
        OnExtensionResponseRecieved(cmd, data, room);
      });
}

void SFSGame::OnDisable() {
  SFS::ExtensionResponseReceived.Remove(response_);
  response_ = 0;
}

void SFSGame::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void SFSGame::OnExtensionResponseRecieved(const std::string& cmd, const DataObject& dataObject, const SFS::Room&) {
  using Handler = void (SFSGame::*)(const DataObject&);
  static const std::pair<const char*, Handler> kHandlers[] = {
      {online::Cmd::kInfo, &SFSGame::HandleInfo},
      {online::Cmd::kTurnStatus, &SFSGame::HandlePlayerTurn},
      {online::Cmd::kDiceNumber, &SFSGame::OnGetDiceNumber},
      {online::Cmd::kWinner, &SFSGame::OnWin},
      {online::Cmd::kPlayCom, &SFSGame::HandleOnPlayWithComputer},
      {online::Cmd::kWaitCounter, &SFSGame::WaitCounter},
  };
  for (const auto& [name, handler] : kHandlers) {
    if (cmd == name) {
      (this->*handler)(dataObject);
      return;
    }
  }
}

void SFSGame::HandleInfo(const DataObject& dataObject) {
  std::string problem;
  auto info = online::ReadInfo(dataObject, &problem);
  if (!info) return Ignored(online::Cmd::kInfo, problem);
  LoadInfo = std::move(*info);
  OnInfoLoaded.Invoke();
}

void SFSGame::HandlePlayerTurn(const DataObject& dataObject) {
  std::string problem;
  auto turn = online::ReadTurnStatus(dataObject, &problem);
  if (!turn) return Ignored(online::Cmd::kTurnStatus, problem);
  if (WaitingScreen::showWaitScreen()) WaitingScreen::set_showWaitScreen(false);
  LoadPlayerTurn = std::move(*turn);
  OnTurnLoaded.Invoke();
}

void SFSGame::OnGetDiceNumber(const DataObject& dataObject) {
  std::string problem;
  auto dice = online::ReadDiceNumber(dataObject, &problem);
  if (!dice) return Ignored(online::Cmd::kDiceNumber, problem);
  LoadDiceNumber = std::move(*dice);
  OnGetDice.Invoke();
}

void SFSGame::OnWin(const DataObject& dataObject) {
  std::string problem;
  auto win = online::ReadWinner(dataObject, &problem);
  if (!win) return Ignored(online::Cmd::kWinner, problem);
  LoadWinData = std::move(*win);
  onWinner.Invoke();
}

void SFSGame::WaitCounter(const DataObject& dataObject) {
  std::string problem;
  auto count = online::ReadWaitCounter(dataObject, &problem);
  if (!count) return Ignored(online::Cmd::kWaitCounter, problem);
  if (!WaitingScreen::showWaitScreen()) WaitingScreen::set_showWaitScreen(true);
  if (*count > 0) {
    WaitingScreen::set_counter(*count);
  } else {
    WaitingScreen::set_showWaitScreen(false);
  }
}

void SFSGame::HandleOnPlayWithComputer(const DataObject& dataObject) {
  std::string problem;
  auto status = online::ReadPlayCom(dataObject, &problem);
  if (!status) return Ignored(online::Cmd::kPlayCom, problem);
  if (!*status) return;
  const auto failed = [](const std::string& error) { Debug::Log("error : " + error); };
  SFS::LeaveRoom(
      SFS::currentRoom(),
      [failed] {
        SFS::SwitchZone(
            kLeftZone,
            [] {
              if (GameObject* host = GameObject::Find("SFS")) GameObject::Destroy(host);
              UserData::isCom = true;
              UserData::fromOnline = true;
              UserData::isLocal = false;
              if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kMultiplayerBot);
            },
            failed);
      },
      failed);
}

void SFSGame::BetPlace(const std::string& playername, int tokenNumber, int diceNumber, bool playerFound) {
  SFS::SendExtensionRequest(online::Cmd::kBetPlaced,
                            online::MakeBetPlaced(playername, tokenNumber, diceNumber, playerFound));
}

std::shared_ptr<const RgbaImage> SFSGame::GetSprite(int num) {
  if (!instance_) return nullptr;
  std::shared_ptr<const RgbaImage> found;
  for (const DiceSprite& sprite : instance_->diceSpriteList) {
    if (sprite.num == num) found = sprite.dice;
  }
  return found;
}

}  // namespace ludo
