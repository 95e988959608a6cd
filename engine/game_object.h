// GameObject: a node of the scene tree with a name, an active flag, a transform and components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components. Pointers
// to objects stay valid until the end of the frame in which they are destroyed: Destroy only marks,
// the engine frees at the end of the frame (or when the scene is unloaded). Misuse (parenting an object
// under its own descendant, destroying twice) is logged and refused, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/child_walk.h"
#include "engine/component.h"
#include "engine/transform.h"

namespace ludo {

class Scene;

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object under `parent`, or at the root of the current scene when `parent` is null.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Finds an active object by path from a root ("Lobby/PlayButton") in the current and persistent
  // scenes; null when none.
  static GameObject* Find(std::string_view path);
  // Marks the object for destruction at the end of the frame; its subtree goes with it.
  static void Destroy(GameObject* object);
  // Copies `prefab` with its subtree and copyable components under `parent` (or the scene root),
  // keeping its local layout. The copy is live at once when active.
  static GameObject* Instantiate(const GameObject& prefab, GameObject* parent);
  // Keeps a root object across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Drawing layer of this subtree: subtrees with a higher order are drawn (and hit by the pointer)
  // after everything of a lower one, whatever their place in the tree; equal orders keep tree order.
  // Toasts use it to stand over panels opened later.
  int sortingOrder() const { return sorting_order_; }
  void set_sortingOrder(int order) { sorting_order_ = order; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroy_pending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }

  // Moves this object under `parent` (null: the root of the scene it is in), as the last child,
  // keeping its local layout; the subtree then belongs to the parent's scene (under a persistent
  // object it survives scene loads, under a scene object it goes with the scene). Returns false,
  // changing nothing (and logs), for a parent inside this object's own subtree, or when this object
  // or the parent is marked for destruction: a subtree being destroyed goes as it stands.
  bool SetParent(GameObject* parent);
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // A descendant by path of names ("Panel/Title"), active or not; null when none.
  GameObject* FindChild(std::string_view path) const;
  // The path from the scene root, "Lobby/PlayButton".
  std::string Path() const;

  // Adds a component constructed from `args`. Its Awake and OnEnable run at once when the object is
  // active in the hierarchy.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  // This object's component, or the first in its subtree (pre-order); inactive ones when asked.
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    return out;
  }
  // Destroys one component at the end of the frame. Asking twice, or for a component whose object is
  // itself marked for destruction (it goes with the object), does nothing more.
  static void DestroyComponent(Component* component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const ObjectList& children() const { return children_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  // Recomputes the hierarchy flag of this subtree and runs enable/disable callbacks on changes.
  void RefreshActive();
  bool ParentActive() const;
  // Marked for destruction, itself or through an ancestor.
  bool Dying() const;
  void SetSceneOfSubtree(Scene* scene);
  void RunDestroyCallbacks();
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  static std::unique_ptr<GameObject> Copy(const GameObject& from, Scene* scene, CloneMap& map);

  std::string name_;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  int sorting_order_ = 0;
  std::uint64_t updated_frame_ = 0;  // the last frame whose update walk visited this object
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  ObjectList children_;
};

template <typename T>
  requires std::is_base_of_v<Component, T>
T* CloneMap::Map(T* component) const {
  if (!component) return nullptr;
  GameObject* from = &component->gameObject();
  GameObject* to = Map(from);
  if (to == from) return component;
  auto originals = from->template GetComponents<T>();
  auto copies = to->template GetComponents<T>();
  for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
    if (originals[i] == component) return copies[i];
  }
  return nullptr;
}

}  // namespace ludo
