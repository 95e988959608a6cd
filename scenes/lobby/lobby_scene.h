// The "Lobby" scene: the member's home screen with the three ways to play, the portal, the sound
// switch, the app version and the way back to login.
#pragma once

namespace ludo {
class SceneManager;
void RegisterLobbyScene(SceneManager& scenes);
}  // namespace ludo
