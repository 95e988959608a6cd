#include "client/online/player_profile_multiplayer.h"

#include "client/match/player.h"
#include "client/match/tokens.h"
#include "client/online/game_commands.h"
#include "client/online/sfs_event_handler.h"
#include "client/online/sfs_game.h"
#include "client/realtime/sfs.h"
#include "engine/debug.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"

namespace ludo {
namespace {
constexpr double kAnimSeconds = 1.0;
}  // namespace

void PlayerProfile_Multiplayer::OnDiceClick() {
  if (!player || !player->isMyturn()) return;
  for (GameObject* indicator : turnindicator) {
    if (indicator) indicator->SetActive(false);
  }
  OnSoundPlayed();
  if (diceButton) diceButton->interactable = false;
  OnUserDiceClick();
}

void PlayerProfile_Multiplayer::OnUserDiceClick() { SFS::SendExtensionRequest(online::Cmd::kDiceNumber, DataObject{}); }

void PlayerProfile_Multiplayer::OnShiftTurn() {
  SFSEventHandler::ShifTurn();
  Debug::Log("updatng user variable ---- > turn over : true");
}

void PlayerProfile_Multiplayer::OnGetDiceNumber(int number) {
  StopRoutine(anim_);
  anim_ = StartRoutine(DiceAnim(number, true), "DiceAnim");
}

void PlayerProfile_Multiplayer::OnOtherDiceAnim(int number) {
  // The owner's broadcast of the move may arrive before this device's animation ends; the replay
  // walks by the value the server rolled, so the seat has it now.
  if (player) player->SetDiceValue(number);
  StopRoutine(anim_);
  anim_ = StartRoutine(DiceAnim(number, false), "DiceAnim");
}

bool PlayerProfile_Multiplayer::IsAnimating() const { return anim_ && IsRunning(anim_); }

Routine PlayerProfile_Multiplayer::DiceAnim(int number, bool check) {
  double elapsed = 0;
  Runtime* runtime = Runtime::Current();
  while (true) {
    elapsed += Time::deltaTime();
    if (elapsed >= kAnimSeconds) break;
    ShowDiceFace(SFSGame::GetSprite(runtime ? runtime->random().Range(1, 7) : 1));
    co_await NextFrame{};
  }
  ShowDiceFace(SFSGame::GetSprite(number));
  anim_ = {};
  if (!check) co_return;
  CheckToken(number);
  // Only a token the value can move stays pressable, so a press always moves something.
  if (player) {
    for (Tokens* token : player->tokens) token->MakeInteractable(token->canPlay);
  }
}

}  // namespace ludo
