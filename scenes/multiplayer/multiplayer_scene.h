// The online match scenes.
//
// "Multiplayer": the table the game server dealt, on the board of the local match with its
// networked pieces. Paths as in "Main" under the root "Multiplayer" (Multiplayer/Seats/Seat<s>/Panel
// /Dice, Multiplayer/Board/Squares/..., Multiplayer/ResultPopup/Panel/MenuButton), plus
//   Multiplayer/TopBar/ExitButton      leave the table (room, then the zone "BasicExamples"), to "Lobby"
//   Multiplayer/WaitPanel              shown while the server gathers the players
//   Multiplayer/WaitPanel/Counter      the seconds left
//   Multiplayer/Reconnecting           shown while the device is away from its table ("Reconnecting...")
//   Multiplayer/Seats/Seat<s>/Panel/Away   shown while that seat's member is away from the room
//   Multiplayer/SFSGame, Multiplayer/SFSEventHandler   the protocol handler and the match flow
//   Multiplayer/TableRejoin            comes back to the table after a lost connection or a restart
// Seats are shown as the server's "Info" seats players on them; at four seats the seat of colour c
// carries the server's seat index c+1.
//
// "MultiplayerBot": the table against computer seats the game server hands out, the design of
// "Main" under the root "MultiplayerBot"; its result is reported to the account server.
#pragma once

namespace ludo {

class GameObject;
class SceneManager;

void RegisterMultiplayerScenes(SceneManager& scenes);
GameObject* BuildMultiplayerScene();

}  // namespace ludo
