// Scenes: the current scene's tree of objects, and the registry of scene builders by name.
//
// Loading a scene by name is a request: at the end of the frame every object of the current scene is
// disabled and destroyed (persistent objects excepted), then the builder of the new scene makes its
// objects, and the time since scene load restarts at 0. A second request in the same frame wins.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace ludo {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }

  GameObject* CreateRoot(std::string name);
  // The root object named `name` (active or not); null when none.
  GameObject* FindRoot(std::string_view name) const;
  const ObjectList& roots() const { return roots_; }

  // Destroys every object now (lifecycle callbacks included).
  void Clear();

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Runtime;
  std::string name_;
  ObjectList roots_;
  bool clearing_ = false;  // objects being unloaded are not queued for destruction again
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  SceneManager();
  ~SceneManager();

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  // Asks for `name` at the end of the frame. Returns false (and logs) for an unknown name.
  bool LoadScene(std::string_view name);
  std::optional<std::string> pending() const { return pending_; }

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  // Incremented at each load: lets callers notice a scene change.
  std::uint64_t generation() const { return generation_; }

  // Applies a pending load; returns true when the scene changed. Refused (logged, the load stays
  // pending) from inside a walk over the tree.
  bool ApplyPending();

 private:
  std::map<std::string, Builder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<std::string> pending_;
  std::uint64_t generation_ = 0;
};

}  // namespace ludo
