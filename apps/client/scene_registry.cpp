/*
 * Registers the app's scenes with the SceneManager and returns the name of the one to start with,
 * which the frame loops pass to LoadScene. Splash, lobby and placeholder scenes are always built
 * in; the others only when their LUDO_HAVE_ macro is defined.
 */
#include "apps/client/scene_registry.h"

#include "engine/scene.h"
#include "scenes/lobby/lobby_scene.h"
#include "scenes/placeholders/placeholder_scenes.h"
#include "scenes/splash/splash_scene.h"
#ifdef LUDO_HAVE_LOGIN_SCENE
#include "scenes/login/login_scene.h"
#endif
#ifdef LUDO_HAVE_MAIN_SCENE
#include "scenes/main/main_scene.h"
#endif
#ifdef LUDO_HAVE_TABLE_SETUP_SCENE
#include "scenes/table_setup/table_setup_screen.h"
#endif
#ifdef LUDO_HAVE_MULTIPLAYER_SCENE
#include "scenes/multiplayer/multiplayer_scene.h"
#endif
#ifdef LUDO_HAVE_MENUS_SCENE
#include "scenes/menus/menus_scene.h"
#endif

namespace ludo {

const char* RegisterAllScenes(SceneManager& scenes) {
  RegisterSplashScene(scenes);
  RegisterLobbyScene(scenes);
#ifdef LUDO_HAVE_LOGIN_SCENE
  // This guard repeats the one around the scene's include above, so the two must change together.
  RegisterLoginScene(scenes);
#endif
#ifdef LUDO_HAVE_MAIN_SCENE
  RegisterMainScene(scenes);
#endif
#ifdef LUDO_HAVE_TABLE_SETUP_SCENE
  RegisterTableSetupScene(scenes);
#endif
#ifdef LUDO_HAVE_MULTIPLAYER_SCENE
  RegisterMultiplayerScenes(scenes);
#endif
#ifdef LUDO_HAVE_MENUS_SCENE
  RegisterMenusScene(scenes);
#endif
  // Whatever has no design of its own yet gets a plain screen with a way back.
  RegisterPlaceholderScenes(scenes);
  return kSplashSceneName;
}

}  // namespace ludo
