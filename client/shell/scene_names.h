// The names of the app's scenes, compared exactly.
#pragma once

namespace ludo::SceneNames {

inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kLogin = "Login";
inline constexpr const char* kLobby = "Lobby";
inline constexpr const char* kMenus = "Menus";
inline constexpr const char* kMain = "Main";
inline constexpr const char* kMultiplayer = "Multiplayer";
inline constexpr const char* kMultiplayerBot = "MultiplayerBot";

}  // namespace ludo::SceneNames
