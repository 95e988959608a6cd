// Component: behaviour attached to a GameObject.
//
// Lifecycle, in the order the engine calls it (the whole contract is in engine/README.md):
//   Awake      once, the first time the component is enabled on an object active in the hierarchy
//   OnEnable   each time it becomes enabled and active (after Awake the first time)
//   Start      once, before its first Update
//   Update     once a frame while enabled and active
//   OnDisable  each time it stops being enabled and active; its routines are stopped just before
//   OnDestroy  once, when it or its object is destroyed (after OnDisable if it was enabled)
// Routines a component hosts stop when it is disabled or destroyed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/routine.h"

namespace ludo {

class GameObject;
class Transform;
class Component;

// Maps objects of a copied prefab to their copies, so a copied component can point into its own copy.
class CloneMap {
 public:
  void Add(const GameObject* from, GameObject* to) { objects_[from] = to; }
  // The copy of `object` when it lies inside the copied tree, otherwise `object` itself.
  GameObject* Map(const GameObject* object) const;
  // The component of the same type on the copy of `component`'s object (same index among its kind).
  template <typename T>
    requires std::is_base_of_v<Component, T>
  T* Map(T* component) const;

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
};

class Component {
 public:
  Component() = default;
  // Copies carry the configuration only; they are not attached and have not run any callback.
  Component(const Component& other) : draws_(other.draws_), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  // Whether this is a Graphic, which the render pass draws (found without a cast each frame).
  bool draws() const { return draws_; }

  // Starts a routine hosted by this component and runs it up to its first wait. Refused (logged, and a
  // default handle returned) when the component is not active and enabled.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  // Stops every routine of this component started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  // A copy of this component for a prefab copy, or null when the type is not copyable.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on a copy once the whole tree is copied, to point references at the copies.
  virtual void RemapReferences(const CloneMap&) {}

 protected:
  bool draws_ = false;  // set by Graphic only

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Runtime;
  void Activate();    // runs Awake/OnEnable when the component ought to be live
  void Deactivate();  // runs OnDisable when it was live
  void RunUpdate();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  bool destroy_queued_ = false;  // waiting in the runtime's queue for the end of the frame
};

// Base for components that copy with their copy constructor: class Foo : public Copyable<Foo> {...}.
template <typename Derived, typename Base = Component>
class Copyable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace ludo
