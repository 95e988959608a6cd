// PlayerLocalPreference: the table-setup screen: the member picks a colour and a table size, and
// save writes them to UserData. For a match on this device (UserData.isCom or isLocal set) save
// discards the realtime session object "SFS" if there is one and loads "Main"; otherwise it hands
// over to online matchmaking through `Matchmaking()`, which the online layer sets.
//
// Each activation registers the screen, clears UserData.isLocal and resets the choice to blue and
// four seats; on the first frame after the first activation the choice is announced (OnColorSet,
// then OnPlayerSet) so the buttons' indicators show it.
#pragma once

#include <functional>

#include "client/match/token_color.h"
#include "client/match/total_player.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;

class PlayerLocalPreference : public Component {
 public:
  static PlayerLocalPreference* instance_;
  Button* savebutton = nullptr;
  TokenColor color_ = TokenColor::BLUE;
  TotalPlayer player_ = TotalPlayer::FOUR;
  static Event<TokenColor> OnColorSet;
  static Event<TotalPlayer> OnPlayerSet;

  // Online matchmaking (the match-begin request, then a table from the game server). Empty until
  // the online layer sets it; save for an online match then only logs.
  static std::function<void(PlayerLocalPreference&)>& Matchmaking();

  // Stores the choice on the registered screen and announces it; nothing without a screen.
  static void OnTokenColorSelect(TokenColor color);
  static void OnPlayerSelect(TotalPlayer player);
  // Stores the size without an announcement.
  void OnPlayerType(TotalPlayer player) { player_ = player; }
  void OnSave();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  EventToken save_ = 0;
};

}  // namespace ludo
