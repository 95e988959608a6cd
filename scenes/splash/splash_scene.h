// The start scene: the league's splash screen, which moves on to "Login" after 3.0 s.
#pragma once

namespace ludo {
class SceneManager;
inline constexpr const char* kSplashSceneName = "Splash";
void RegisterSplashScene(SceneManager& scenes);
}  // namespace ludo
