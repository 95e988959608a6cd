// Registers every scene design of the app with the runtime, the start scene first.
#pragma once

namespace ludo {
class SceneManager;
// Registers the scenes; returns the name of the start scene.
const char* RegisterAllScenes(SceneManager& scenes);
}  // namespace ludo
