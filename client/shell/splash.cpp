/*
 * Schedules the login scene through Delayed and looks up the runtime only when the callback runs.
 */
#include "client/shell/splash.h"

#include "client/shell/scene_names.h"
#include "client/util/delayed.h"
#include "engine/runtime.h"

namespace ludo {

void Splash::OnEnable() {
  Delayed::Function([] {
    if (Runtime* runtime = Runtime::Current()) runtime->scenes().LoadScene(SceneNames::kLogin);
  }, 3.0f);
}

}  // namespace ludo
