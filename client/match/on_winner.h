// OnWinner: the result screen of a match scene: a list that gains one row (WinnerItemList) for each
// seat that finishes, in finishing order, and a popup with particle effects that opens when the
// match ends. Its menu button leaves the match.
//
// A match on this device (pass-and-play, or against the computer started from the lobby) leaves
// through the menu button straight to "Lobby". The realtime parts (telling the game server of a
// finisher, the game server's final list, leaving the room and the session) are reached through the
// hooks below, which the realtime layer sets; without them nothing is sent and an online exit stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/match/token_color.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;
class ParticleEffect;
class Transform;

class OnWinner : public Component {
 public:
  GameObject* rowTemplate = nullptr;     // copied once per row; carries a WinnerItemList
  Transform* parent = nullptr;           // the list container
  GameObject* winPopup = nullptr;
  Button* menuButton = nullptr;
  std::vector<ParticleEffect*> system;   // played when the match ends
  static bool isGameRunning;             // a match with a result screen runs and has not ended
  bool isMeWin = true;                   // at a bot table: the last finisher raised was the member

  // The game server's part, set by the realtime layer.
  struct Hooks {
    // Sends "OnPlayerWin" with "winPlayer", "winCount" and "colorIndex" to the current room.
    std::function<void(const std::string& winPlayer, int winCount, int colorIndex)> sendPlayerWin;
    // Leaves the room, logs out, disconnects, removes "SFS" and loads "Lobby"; failures stay.
    std::function<void()> leaveOnline;
  };
  static Hooks& hooks();

  // A seat has finished: adds its row; tells the game server at an online table; at a bot table
  // notes whether it was the member.
  void OnPlayerWin(const std::string& userName, int winnerCount, TokenColor color_);
  void OnSendPlayerWin(const std::string& username, int winnerCount, TokenColor color_);
  // The match has ended: reports a bot table's outcome, opens the popup, plays "win" and the effects.
  void OnGameWinnerDeclare();
  // The game server's final list (parallel arrays) replaces every row but the first child.
  void OnSFSWin(const std::vector<std::string>& username, const std::vector<int>& winnerCount,
                const std::vector<int>& colorIndex);
  // The menu button.
  void OnBackToLobby();

  // A row added as the last child of `parent`, shown.
  void AddRow(const std::string& userName, int place, TokenColor color_);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken win_ = 0;
  EventToken over_ = 0;
  EventToken menu_ = 0;
};

}  // namespace ludo
