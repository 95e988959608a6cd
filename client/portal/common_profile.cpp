/*
 * Keeps one registered side menu for static callers and starts the lobby scene when a runtime
 * exists.
 */
#include "client/portal/common_profile.h"

#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

CommonProfile* CommonProfile::instance_ = nullptr;

void CommonProfile::OnDestroy() {
  // An older menu destroyed late must not unregister its successor.
  if (instance_ == this) instance_ = nullptr;
}

void CommonProfile::DisableSidePanel() {
  if (instance_ && instance_->sidePanel) instance_->sidePanel->SetActive(false);
}

void CommonProfile::LoadLobby() {
  if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLobby);
}

}  // namespace ludo
