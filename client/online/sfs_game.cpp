/*
 * Routes the server's extension responses by name to handlers that decode the payload first and
 * return with a log line if it is unusable, leaving the earlier data in place. Where a handler has
 * a holder and an event, the holder is filled before the event is raised, so listeners read the
 * new value. The dice check is fed on the way: the commitment, then turns and throws in order of
 * arrival, and finally the reveal that yields the verdict. A table state can resume that record
 * after an absence.
 */
#include "client/online/sfs_game.h"

#include "client/match/user_data.h"
#include "client/online/running_table.h"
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
  // A failed join is only logged; the component goes on to subscribe either way.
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
  // Leaves the pointer alone if another handler has taken it over in the meantime.
  if (instance_ == this) instance_ = nullptr;
}

void SFSGame::OnExtensionResponseRecieved(const std::string& cmd, const DataObject& dataObject, const SFS::Room&) {
  using Handler = void (SFSGame::*)(const DataObject&);
  // Built once and searched in order. A new command needs an entry here as well as its handler, or
  // it is dropped without a log line.
  static const std::pair<const char*, Handler> kHandlers[] = {
      {online::Cmd::kInfo, &SFSGame::HandleInfo},
      {online::Cmd::kTurnStatus, &SFSGame::HandlePlayerTurn},
      {online::Cmd::kDiceNumber, &SFSGame::OnGetDiceNumber},
      {online::Cmd::kWinner, &SFSGame::OnWin},
      {online::Cmd::kPlayCom, &SFSGame::HandleOnPlayWithComputer},
      {online::Cmd::kWaitCounter, &SFSGame::WaitCounter},
      {online::Cmd::kFairDice, &SFSGame::HandleFairDice},
      {online::Cmd::kFairDiceReveal, &SFSGame::HandleFairDiceReveal},
      {online::Cmd::kTableState, &SFSGame::HandleTableState},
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
  // Must come before the move below, which may leave playerName empty. The same holds for Throw in
  // OnGetDiceNumber.
  dice_check_.Turn(turn->playerName);
  LoadPlayerTurn = std::move(*turn);
  OnTurnLoaded.Invoke();
}

void SFSGame::OnGetDiceNumber(const DataObject& dataObject) {
  std::string problem;
  auto dice = online::ReadDiceNumber(dataObject, &problem);
  if (!dice) return Ignored(online::Cmd::kDiceNumber, problem);
  dice_check_.Throw(dice->username, dice->diceNumber);
  LoadDiceNumber = std::move(*dice);
  OnGetDice.Invoke();
}

void SFSGame::OnWin(const DataObject& dataObject) {
  std::string problem;
  auto win = online::ReadWinner(dataObject, &problem);
  if (!win) return Ignored(online::Cmd::kWinner, problem);
  LoadWinData = std::move(*win);
  // The table is over: nothing to come back to.
  RunningTable::End();
  // Raised after the running table is ended, so listeners already find it closed.
  onWinner.Invoke();
}

void SFSGame::WaitCounter(const DataObject& dataObject) {
  std::string problem;
  auto count = online::ReadWaitCounter(dataObject, &problem);
  if (!count) return Ignored(online::Cmd::kWaitCounter, problem);
  if (!WaitingScreen::showWaitScreen()) WaitingScreen::set_showWaitScreen(true);
  // A count of 5 is shown on the panel; 0 or less closes it, even if the line above has just
  // opened it.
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
  // A readable payload that says false is a valid answer with nothing to do, so it is not logged
  // as ignored.
  if (!*status) return;
  RunningTable::End();
  const auto failed = [](const std::string& error) { Debug::Log("error : " + error); };
  // Each step starts in the success callback of the one before: leave the room, switch the zone,
  // then load the scene. A failure is logged and ends the chain there. The callbacks do not
  // capture this object, so they do not depend on it still existing.
  SFS::LeaveRoom(
      SFS::currentRoom(),
      [failed] {
        SFS::SwitchZone(
            kLeftZone,
            [] {
              if (GameObject* host = GameObject::Find("SFS")) GameObject::Destroy(host);
              // The flags are set before the scene is loaded, so its code finds them in place from
              // the start.
              UserData::isCom = true;
              UserData::fromOnline = true;
              UserData::isLocal = false;
              if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kMultiplayerBot);
            },
            failed);
      },
      failed);
}

void SFSGame::HandleFairDice(const DataObject& dataObject) {
  std::string problem;
  auto commit = online::ReadFairDice(dataObject, &problem);
  if (!commit) return Ignored(online::Cmd::kFairDice, problem);
  const RunningTable::Session& table = RunningTable::current();
  // Starts a new saved table when none is running or the commitment differs; hearing the same
  // commitment again leaves the saved one untouched. The value is still needed here, so it is
  // moved only afterwards.
  if (!RunningTable::running() || (table && table->commit != *commit)) RunningTable::Started(*commit);
  // A member back at its table before play hears the commitment again; its seed already went.
  if (seed_sent_) return;
  // Commit also empties the record of turns and throws. The early return above therefore keeps a
  // repeated commitment from wiping what has been seen so far.
  dice_check_.Commit(std::move(*commit));
  seed_sent_ = true;
  SFS::SendExtensionRequest(online::Cmd::kClientSeed, online::MakeClientSeed(online::NewClientSeed()));
}

void SFSGame::HandleFairDiceReveal(const DataObject& dataObject) {
  std::string problem;
  auto reveal = online::ReadFairDiceReveal(dataObject, &problem);
  if (!reveal) return Ignored(online::Cmd::kFairDiceReveal, problem);
  LoadFairDice = dice_check_.Reveal(reveal->serverSeed, reveal->seeds);
  Debug::Log("fair dice: " + online::FairDiceLine(LoadFairDice));
  OnFairDiceChecked.Invoke();
}

void SFSGame::HandleTableState(const DataObject& dataObject) {
  std::string problem;
  auto state = online::ReadTableState(dataObject, &problem);
  if (!state) return Ignored(online::Cmd::kTableState, problem);
  if (!state->commit.empty()) {
    // A restarted device holds the commitment it saved; the server's must be the same one.
    const RunningTable::Session& table = RunningTable::current();
    // Has to come before Resume, which adopts the server's commitment when none is held; the saved
    // one would then never be compared with it.
    if (!dice_check_.committed() && table && !table->commit.empty()) dice_check_.Commit(table->commit);
    // The server's throw count becomes the number of the next throw to expect: after 12 throws,
    // next_throw is 12.
    dice_check_.Resume(state->commit, static_cast<std::uint64_t>(state->throws), state->turnSixes);
  }
  // Moved last, because the dice check above still reads the state.
  LoadTableState = std::move(*state);
  OnTableStateLoaded.Invoke();
}

void SFSGame::BetPlace(const std::string& playername, int tokenNumber, int diceNumber, bool playerFound) {
  SFS::SendExtensionRequest(online::Cmd::kBetPlaced,
                            online::MakeBetPlaced(playername, tokenNumber, diceNumber, playerFound));
}

// The caller shares ownership of the picture, so it stays valid after this handler is gone.
std::shared_ptr<const RgbaImage> SFSGame::GetSprite(int num) {
  if (!instance_) return nullptr;
  std::shared_ptr<const RgbaImage> found;
  for (const DiceSprite& sprite : instance_->diceSpriteList) {
    if (sprite.num == num) found = sprite.dice;
  }
  return found;
}

}  // namespace ludo
