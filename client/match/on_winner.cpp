/*
 * Turns the match's events into the result screen. While enabled it listens to the controller's
 * static events: a finisher adds a row, and the end of the match opens the popup. The game
 * server's final list comes in through OnSFSWin instead, which rebuilds the rows and then runs the
 * same ending. The flags in UserData decide what is reported and how the menu button leaves.
 */
#include "client/match/on_winner.h"

#include "client/match/common_data.h"
#include "client/match/game_controller.h"
#include "client/match/sound_keys.h"
#include "client/match/user_data.h"
#include "client/match/winner_item_list.h"
#include "client/shell/audio_player.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/particle_effect.h"

namespace ludo {

bool OnWinner::isGameRunning = false;

OnWinner::Hooks& OnWinner::hooks() {
  static Hooks hooks;
  return hooks;
}

void OnWinner::OnEnable() {
  // The events are static and outlive this component, and the handlers capture `this`, so the
  // tokens are kept for OnDisable to remove them.
  win_ = GameController::OnPlayerWin.Add(
      [this](std::string name, int place, TokenColor color) { OnPlayerWin(name, place, color); });
  over_ = GameController::onGameover.Add([this] { OnGameWinnerDeclare(); });
  if (menuButton) menu_ = menuButton->onClick.Add([this] { OnBackToLobby(); });
  isGameRunning = true;
}

void OnWinner::OnDisable() {
  GameController::OnPlayerWin.Remove(win_);
  GameController::onGameover.Remove(over_);
  if (menuButton && menu_) menuButton->onClick.Remove(menu_);
  win_ = over_ = menu_ = 0;
}

void OnWinner::AddRow(const std::string& userName, int place, TokenColor color_) {
  if (!rowTemplate || !parent) return;
  GameObject* row = GameObject::Instantiate(*rowTemplate, &parent->gameObject());
  if (!row) return;
  if (auto* item = row->GetComponent<WinnerItemList>()) {
    item->set_username(userName);
    item->set_winPlace(place);
    item->set_tokenColor(color_);
  }
  // Shown only after it is filled, so the row never appears with the template's contents.
  row->SetActive(true);
}

void OnWinner::OnPlayerWin(const std::string& userName, int winnerCount, TokenColor color_) {
  AddRow(userName, winnerCount, color_);
  if (!UserData::isLocal && !UserData::fromOnline) OnSendPlayerWin(userName, winnerCount, color_);
  if (UserData::fromOnline) isMeWin = userName == UserData::username;
}

void OnWinner::OnSendPlayerWin(const std::string& username, int winnerCount, TokenColor color_) {
  // Without CommonData the colour is sent as -1.
  const int colorIndex = CommonData::instance ? CommonData::instance->getColorIndex(color_) : -1;
  if (auto& send = hooks().sendPlayerWin) send(username, winnerCount, colorIndex);
}

void OnWinner::OnGameWinnerDeclare() {
  // Cleared first, since LoadLobby reports a loss for the member while this is still true.
  isGameRunning = false;
  if (UserData::fromOnline) GameController::CallApi(isMeWin);
  if (winPopup && !winPopup->activeSelf()) winPopup->SetActive(true);
  AudioPlayer::PlaySFX(SoundKeys::kWin);
  for (ParticleEffect* effect : system) {
    if (effect) effect->Play();
  }
}

void OnWinner::OnSFSWin(const std::vector<std::string>& username, const std::vector<int>& winnerCount,
                        const std::vector<int>& colorIndex) {
  if (parent) {
    GameObject& list = parent->gameObject();
    // Runs from the end so that the remaining indices stay valid: with four children it destroys
    // 3, 2 and 1. An empty list is left alone.
    for (std::size_t i = list.childCount(); i > 1; --i) GameObject::Destroy(list.GetChild(i - 1));
  }
  // The shortest array sets the number of rows, so lengths of 4, 4 and 3 give three rows and no
  // read past an end.
  const std::size_t n = std::min({username.size(), winnerCount.size(), colorIndex.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const TokenColor color = CommonData::instance ? CommonData::instance->getColor(colorIndex[i]) : TokenColor::RED;
    AddRow(username[i], winnerCount[i], color);
  }
  OnGameWinnerDeclare();
}

void OnWinner::OnBackToLobby() {
  // A match on this device has no game-server session to close.
  const bool onDevice = UserData::isLocal || (UserData::isCom && !UserData::fromOnline);
  if (onDevice) {
    if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
    return;
  }
  if (auto& leave = hooks().leaveOnline) {
    leave();
  } else {
    Debug::Log("error : no realtime session");
  }
}

}  // namespace ludo
