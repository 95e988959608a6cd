/*
 * Registers a builder that puts the login and registration forms under one screen root, both
 * sharing a single LoginManager. The form builders fill in the manager's references while its
 * object is inactive, and activating it is the last step, after the message manager exists.
 */
#include "scenes/login/login_scene.h"

#include "client/account/login_manager.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/login/login_parts.h"

namespace ludo {

void RegisterLoginScene(SceneManager& scenes) {
  scenes.Register(SceneNames::kLogin, [](Scene&) {
    GameObject* root = MakeScreen(SceneNames::kLogin);
    MakeLabel(root, "Title", "Ludo League", {0.5f, 0.045f}, {640, 80}, 56)->bold = true;

    // The controller is configured before it goes live, so it binds the finished form.
    GameObject* controller = GameObject::Create("LoginManager", root);
    controller->SetActive(false);
    auto* manager = controller->AddComponent<LoginManager>();

    GameObject* login = BuildLoginPanel(root, manager);
    GameObject* signUp = BuildSignUpPanel(root, manager);
    // Each link hides its own form and shows the other, so one form is visible at a time. The
    // links are found by the names given in the form builders, which must stay in step.
    login->FindChild("SignUpLink")->GetComponent<Button>()->onClick.Add([login, signUp] {
      login->SetActive(false);
      signUp->SetActive(true);
    });
    signUp->FindChild("LoginLink")->GetComponent<Button>()->onClick.Add([login, signUp] {
      signUp->SetActive(false);
      login->SetActive(true);
    });

    MessageManager::CreateIn(*root);
    controller->SetActive(true);
  });
}

}  // namespace ludo
