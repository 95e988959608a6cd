/*
 * Holds the setup choice on the one registered screen and copies it into UserData only on save.
 * The static select functions reach that screen through instance_, which OnEnable sets and
 * OnDestroy clears, so a choice made with no screen registered is dropped without an event. Start
 * runs after the first OnEnable and therefore announces the reset values.
 */
#include "client/match/player_local_preference.h"

#include "client/match/user_data.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"

namespace ludo {

PlayerLocalPreference* PlayerLocalPreference::instance_ = nullptr;
Event<TokenColor> PlayerLocalPreference::OnColorSet;
Event<TotalPlayer> PlayerLocalPreference::OnPlayerSet;

// The function-local static is built on the first call, so a layer may set it at any time, even
// during static initialisation.
std::function<void(PlayerLocalPreference&)>& PlayerLocalPreference::Matchmaking() {
  static std::function<void(PlayerLocalPreference&)> matchmaking;
  return matchmaking;
}

void PlayerLocalPreference::OnTokenColorSelect(TokenColor color) {
  if (!instance_) return;
  instance_->color_ = color;
  OnColorSet.Invoke(color);
}

void PlayerLocalPreference::OnPlayerSelect(TotalPlayer player) {
  if (!instance_) return;
  instance_->player_ = player;
  OnPlayerSet.Invoke(player);
}

void PlayerLocalPreference::OnSave() {
  UserData::tokenColor = color_;
  UserData::totalPlayer = player_;
  // OnEnable cleared isLocal, so a local match gets past this test only if isLocal was set again
  // while the screen was up.
  if (!UserData::isCom && !UserData::isLocal) {
    if (auto& matchmaking = Matchmaking()) {
      matchmaking(*this);
    } else {
      Debug::Log("online matchmaking is not available");
      MessageManager::Show("Online tables are not open yet");
    }
    return;
  }
  if (GameObject* session = GameObject::Find("SFS")) GameObject::Destroy(session);
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kMain);
}

void PlayerLocalPreference::OnEnable() {
  instance_ = this;
  if (savebutton) save_ = savebutton->onClick.Add([this] { OnSave(); });
  UserData::isLocal = false;
  color_ = TokenColor::BLUE;
  player_ = TotalPlayer::FOUR;
}

void PlayerLocalPreference::Start() {
  OnColorSet.Invoke(color_);
  OnPlayerSet.Invoke(player_);
}

void PlayerLocalPreference::OnDisable() {
  if (savebutton && save_) savebutton->onClick.Remove(save_);
  save_ = 0;
}

void PlayerLocalPreference::OnDestroy() {
  // A newer screen may have registered itself already; its registration must survive the
  // destruction of an older one.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace ludo
