/*
 * Gives each listed scene name that has no builder yet a plain screen: its name, a note and one
 * button to the lobby. The check sees just the registrations made before this call, so real
 * designs have to be registered first.
 */
#include "scenes/placeholders/placeholder_scenes.h"

#include <string>

#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"

namespace ludo {

void RegisterPlaceholderScenes(SceneManager& scenes) {
  for (const char* name : {SceneNames::kLogin, SceneNames::kMenus, SceneNames::kMain, SceneNames::kMultiplayer,
                           SceneNames::kMultiplayerBot}) {
    if (scenes.Has(name)) continue;
    const bool login = std::string(name) == SceneNames::kLogin;
    // Both values are captured by copy because the builder runs later, when the loop's variables
    // are gone.
    scenes.Register(name, [name, login](Scene&) {
      GameObject* root = MakeScreen(name);
      MakeLabel(root, "Title", name, {0.5f, 0.3f}, {640, 100}, 64)->bold = true;
      MakeLabel(root, "Note", "This screen is on its way.", {0.5f, 0.4f}, {640, 60}, 30, Theme::kAccent);
      Button* back = MakeButton(root, login ? "ContinueButton" : "BackButton", login ? "Continue" : "Back to Lobby",
                                {0.5f, 0.6f}, {480, 110});
      // Login changes the button's name and caption; the target is the lobby either way.
      back->onClick.Add([] { Runtime::Current()->scenes().LoadScene(SceneNames::kLobby); });
      MessageManager::CreateIn(*root);
    });
  }
}

}  // namespace ludo
