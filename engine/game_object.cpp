/*
 * Keeps the tree of game objects, in which a parent, or the scene for a root, owns its children
 * through unique pointers. Adding a child, instantiating or reparenting links the object into its
 * new list first and then calls RefreshActive, which carries the active state down and wakes or
 * stops components. Destroy only marks and queues; RunDestroyCallbacks does the disabling and the
 * OnDestroy calls. Moves and reorderings announce themselves to ChildWalk so that walks in
 * progress keep their entries.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/debug.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace ludo {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  // Children first, then components in reverse order of adding.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent) {
    auto child = std::make_unique<GameObject>(std::move(name), parent->scene_);
    GameObject* raw = child.get();
    child->parent_ = parent;
    parent->children_.push_back(std::move(child));
    // The object must already have its parent here, since its active state depends on the
    // parent's.
    raw->RefreshActive();
    return raw;
  }
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Debug::LogError("GameObject::Create without a runtime");
    return nullptr;
  }
  return runtime->scenes().active().CreateRoot(std::move(name));
}

namespace {

GameObject* FindIn(Scene& scene, std::string_view path) {
  // For "a/b/c" the root is "a" and "b/c" is looked up below it; without a slash the whole path
  // names a root.
  auto slash = path.find('/');
  GameObject* root = scene.FindRoot(path.substr(0, slash));
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (slash == std::string_view::npos) return root;
  GameObject* found = root->FindChild(path.substr(slash + 1));
  // FindChild also returns inactive objects, so the state is checked here.
  return found && found->activeInHierarchy() ? found : nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  Runtime* runtime = Runtime::Current();
  if (!runtime || path.empty()) return nullptr;
  if (GameObject* found = FindIn(runtime->scenes().active(), path)) return found;
  return FindIn(runtime->scenes().persistent(), path);
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->scene_->clearing_) return;
  // Already pending, or inside a pending subtree that takes it along.
  for (GameObject* o = object; o; o = o->parent_) {
    if (o->destroy_pending_) return;
  }
  // The mark counts at once although the object is still in its list: FindChild skips it, Copy
  // leaves it out of its parent's copy, and SetParent refuses to move it or anything below it.
  object->destroy_pending_ = true;
  if (Runtime* runtime = Runtime::Current()) runtime->QueueDestroy(object);
}

void GameObject::DestroyComponent(Component* component) {
  if (!component || component->destroyed_ || component->destroy_queued_) return;
  GameObject* owner = component->owner_;
  if (owner->scene_->clearing_ || owner->Dying()) return;  // it goes with its object
  if (Runtime* runtime = Runtime::Current()) {
    // This flag only prevents a second queue entry. isActiveAndEnabled ignores it, so the
    // component keeps running until destroyed_ is set.
    component->destroy_queued_ = true;
    runtime->QueueDestroy(component);
  }
}

// Destroy marks only the top object of a subtree, so a descendant learns of it by walking up its
// parents.
bool GameObject::Dying() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (o->destroy_pending_) return true;
  }
  return false;
}

void GameObject::SetSceneOfSubtree(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneOfSubtree(scene);
}

// Builds a detached copy of the tree and records each original with its copy in `map`, for
// RemapReferences later. Components whose Clone returns null are left out.
std::unique_ptr<GameObject> GameObject::Copy(const GameObject& from, Scene* scene, CloneMap& map) {
  auto copy = std::make_unique<GameObject>(from.name_, scene);
  map.Add(&from, copy.get());
  copy->active_self_ = from.active_self_;
  copy->sorting_order_ = from.sorting_order_;
  Transform& t = copy->transform_;
  const Transform& f = from.transform_;
  t.localPosition = f.localPosition;
  t.localEulerAngles = f.localEulerAngles;
  t.localScale = f.localScale;
  t.anchorMin = f.anchorMin;
  t.anchorMax = f.anchorMax;
  t.pivot = f.pivot;
  t.sizeDelta = f.sizeDelta;
  for (const auto& component : from.components_) {
    if (component->destroyed_) continue;
    if (auto clone = component->Clone()) {
      // Attach is bypassed because it would call Activate; activation waits for the RefreshActive
      // in Instantiate.
      clone->owner_ = copy.get();
      copy->components_.push_back(std::move(clone));
    }
  }
  for (const auto& child : from.children_) {
    if (child->destroy_pending_) continue;
    auto child_copy = Copy(*child, scene, map);
    child_copy->parent_ = copy.get();
    copy->children_.push_back(std::move(child_copy));
  }
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject& prefab, GameObject* parent) {
  Runtime* runtime = Runtime::Current();
  // The parent's scene takes precedence, so copying under a parent needs no runtime.
  Scene* scene = parent ? parent->scene_ : runtime ? &runtime->scenes().active() : nullptr;
  if (!scene) {
    Debug::LogError("GameObject::Instantiate without a scene");
    return nullptr;
  }
  CloneMap map;
  auto copy = Copy(prefab, scene, map);
  // Remap references once the whole tree exists, before any callback runs.
  std::vector<GameObject*> stack{copy.get()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) c->RemapReferences(map);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  GameObject* raw = copy.get();
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(std::move(copy));
  } else {
    scene->roots_.push_back(std::move(copy));
  }
  // Awake and OnEnable run only from here, when the copy is linked into the tree and its
  // references are remapped.
  raw->RefreshActive();
  return raw;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  Runtime* runtime = Runtime::Current();
  if (!object || !runtime) return;
  if (object->parent_) {
    Debug::LogWarning("DontDestroyOnLoad refused for " + object->Path() + ": only root objects are kept");
    return;
  }
  Scene& from = *object->scene_;
  Scene& to = runtime->scenes().persistent();
  if (&from == &to) return;
  auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [&](auto& r) { return r.get() == object; });
  if (it == from.roots_.end()) return;
  // Must precede the move below, which leaves a null entry: walks over this list copy its raw
  // pointers now.
  ChildWalk::BeforeChange(from.roots_);
  auto owned = std::move(*it);
  from.roots_.erase(it);
  // No RefreshActive is needed: a root's active state does not depend on its scene, so the move
  // runs no callbacks.
  owned->SetSceneOfSubtree(&to);
  to.roots_.push_back(std::move(owned));
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshActive();
}

bool GameObject::ParentActive() const { return parent_ ? parent_->active_in_hierarchy_ : true; }

// Callbacks run only when the combined state changes. Switching on a child of an inactive parent
// sets active_self_ and nothing more; its components wake when the parent turns on.
void GameObject::RefreshActive() {
  const bool now = active_self_ && ParentActive();
  if (now == active_in_hierarchy_) return;
  // Stored before the callbacks, because Component::Activate and the children read it.
  active_in_hierarchy_ = now;
  // Parent first, then children, both ways, over the lists as they were when this walk began
  // (components are only ever appended during a frame; children walks copy on change).
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (active_in_hierarchy_ != now) return;  // a callback flipped this object again; it handled the rest
    if (now) {
      components_[i]->Activate();
    } else {
      components_[i]->Deactivate();
    }
  }
  ChildWalk walk(children_);
  // Children read this object's current state, so if a callback flips it during the walk, the
  // remaining ones follow the new state.
  while (GameObject* child = walk.Next()) {
    // A callback may have moved the child away, in which case SetParent already refreshed it under
    // its new parent.
    if (child->parent_ == this) child->RefreshActive();
  }
}

// Moves the object to the end of the new parent's children. A null parent makes it a root of the
// scene it is already in. A refusal returns false and leaves the tree unchanged.
bool GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return true;
  if (Dying() || (parent && parent->Dying())) {
    Debug::LogWarning("SetParent refused: " + (Dying() ? Path() : parent->Path()) + " is being destroyed");
    return false;
  }
  // Climbing from the new parent meets this object if the move would close a loop: with A/B,
  // moving A under B visits B, then A, and refuses.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Debug::LogWarning("SetParent refused: " + parent->Path() + " lies inside " + Path());
      return false;
    }
  }
  std::unique_ptr<GameObject> owned;
  if (parent_) {
    owned = parent_->DetachChild(this);
  } else {
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == this; });
    if (it == roots.end()) return false;
    ChildWalk::BeforeChange(roots);
    owned = std::move(*it);
    roots.erase(it);
  }
  parent_ = parent;
  if (parent && parent->scene_ != scene_) SetSceneOfSubtree(parent->scene_);
  if (parent) {
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  // Comes last because callbacks may run here and must find the object in its new place. Between
  // two active parents the state is unchanged and none run.
  RefreshActive();
  return true;
}

// Passes ownership to the caller, who must also update the child's parent_, which still points
// here.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  ChildWalk::BeforeChange(children_);
  auto owned = std::move(*it);
  children_.erase(it);
  return owned;
}

GameObject* GameObject::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  std::size_t from = GetSiblingIndex();
  index = std::min(index, list.size() - 1);
  if (index == from) return;
  ChildWalk::BeforeChange(list);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts positions after the removal: in [a, b, c], moving a to 2 first leaves [b, c],
  // then inserts at the end to give [b, c, a].
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

// Siblings may share a name: for "a/b", if the first "a" has no "b", the next "a" is tried.
GameObject* GameObject::FindChild(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name_ != head || child->destroy_pending_) continue;
    if (slash == std::string_view::npos) return child.get();
    if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  // Activate may run callbacks that append components and reallocate the vector, so the raw
  // pointer is used instead of a reference into it.
  raw->Activate();
}

void GameObject::RunDestroyCallbacks() {
  // Disable the subtree (parent first), then destroy callbacks children first. Callbacks may add to
  // the subtree (nothing leaves it: SetParent refuses); what they add is inactive, never wakes, gets
  // no callback and is freed with the object. The walks see the lists as this destruction began.
  const std::size_t count = components_.size();
  if (active_in_hierarchy_) {
    active_self_ = false;
    RefreshActive();
  }
  {
    ChildWalk walk(children_);
    while (GameObject* child = walk.Next()) child->RunDestroyCallbacks();
  }
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_) {
      // Does nothing after the disabling above, unless a callback made the component live again.
      c->Deactivate();
      // Set before OnDestroy, so the callback can neither reactivate the component nor start a
      // routine on it.
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
}

}  // namespace ludo
