/*
 * Keeps the root objects of each scene and swaps the active scene on request. LoadScene just
 * records a known name; ApplyPending later clears the old scene, puts an empty one in its place
 * and lets the registered builder fill it. The persistent scene is not touched by a switch.
 */
#include "engine/scene.h"

#include "engine/debug.h"

namespace ludo {

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<GameObject>(std::move(name), this));
  GameObject* raw = roots_.back().get();
  raw->RefreshActive();
  return raw;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->name() == name && !root->destroyed()) return root.get();
  }
  return nullptr;
}

void Scene::Clear() {
  clearing_ = true;
  // Callbacks may create objects (a routine host made on demand); repeat until the scene stays empty.
  for (int pass = 0; pass < 8 && !roots_.empty(); ++pass) {
    ChildWalk::BeforeChange(roots_);
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& root : roots) root->destroy_pending_ = true;  // nothing moves into or out of them now
    // Callbacks run for all these roots before any is freed, so one may still reach another; roots
    // they create land in the emptied roots_ and wait for the next pass.
    for (auto& root : roots) root->RunDestroyCallbacks();
    roots.clear();
  }
  if (!roots_.empty()) {
    Debug::LogWarning("scene " + name_ + ": objects kept being created while it was cleared");
    // After eight passes the rest is freed without RunDestroyCallbacks, which could create still
    // more.
    roots_.clear();
  }
  clearing_ = false;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  active_->Clear();
  persistent_->Clear();
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    Debug::LogError("LoadScene: no scene named '" + std::string(name) + "'");
    return false;
  }
  pending_ = std::string(name);
  return true;
}

bool SceneManager::ApplyPending() {
  if (!pending_) return false;
  if (ChildWalk::Walking()) {
    Debug::LogWarning("scene switch refused inside a walk over the tree; it happens at the end of the frame");
    return false;
  }
  std::string name = std::move(*pending_);
  // Emptied before the callbacks and the builder run, so a LoadScene made by them stays pending
  // for the next call.
  pending_.reset();
  active_->Clear();
  active_ = std::make_unique<Scene>(name);
  ++generation_;
  builders_.find(name)->second(*active_);
  return true;
}

}  // namespace ludo
