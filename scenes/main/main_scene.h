// The "Main" scene: a match on this device. The board is drawn by code; four seat panels with the
// turn ring and the dice; tokens in the four seat colours; the move layer above the board; a finish
// effect per seat; the result popup with its menu button; an exit that reports a running match as
// lost (GameController::LoadLobby).
//
// Object paths (stable; the automation driver uses them):
//   Main/TopBar/ExitButton                 leave the match (GameController::LoadLobby)
//   Main/Board                             the board; Main/Board/Squares/Track0..51, Home<s>_0..5
//   Main/Board/Bases/Base<s>/Slot<k>       base slots; a token in base hangs here
//   Main/Board/MoveLayer                   moving tokens
//   Main/Board/FinishEffects/Finish<s>     a seat's finish effect
//   Main/Seats/Seat<s>                     seat s (board order: 0 red top-left, 1 green top-right,
//                                          2 yellow bottom-right, 3 blue bottom-left)
//   Main/Seats/Seat<s>/Panel               the panel, shown when the seat takes part
//   Main/Seats/Seat<s>/Panel/Name          the seat's name
//   Main/Seats/Seat<s>/Panel/Dice          the dice button, shown during the seat's turn
//   Main/Seats/Seat<s>/Panel/TurnRing      the turn ring
//   Main/GameController, Main/Result       the controller and the result screen
//   Main/ResultPopup/Panel/MenuButton      back to the lobby
//   Main/ResultPopup/Panel/List            the result rows (the first child is the hidden template)
// A token is named by colour and number ("Red0".."Blue3") and hangs under the square it stands on
// (Main/Board/Squares/Track12/Red0), its base slot, Main/Board/Bases/Base<s> after a capture, or the
// move layer while it moves.
#pragma once

namespace ludo {

class GameObject;
class SceneManager;

// Registers "Main".
void RegisterMainScene(SceneManager& scenes);
// Builds the scene's objects in the current scene; returns the root "Main".
GameObject* BuildMainScene();
// The same match on this device under another root name (the bot table the game server hands
// out is this design under "MultiplayerBot").
GameObject* BuildMainScene(const char* rootName);

}  // namespace ludo
