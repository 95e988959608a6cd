// Plain screens for scenes whose own design is not part of this build yet: each shows its name and
// a way back to the lobby. A scene registered by its real design is left alone.
#pragma once

namespace ludo {
class SceneManager;
void RegisterPlaceholderScenes(SceneManager& scenes);
}  // namespace ludo
