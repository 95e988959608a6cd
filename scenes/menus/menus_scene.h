// The scene "Menus": the member portal. A top bar (side-menu button, heading, lobby button), the
// screen area whose screens MenuManager shows one at a time, the side menu with its groups, the
// shared no-record notice and the toasts. The paths are listed in docs/automation.md.
#pragma once

namespace ludo {
class SceneManager;
void RegisterMenusScene(SceneManager& scenes);
}  // namespace ludo
