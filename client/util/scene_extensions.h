// Extensions on scene objects: copying an object, clearing its children, collecting components
// below it.
//
// Promises:
//  - Duplicate(t) copies t's object with its subtree and copyable components under t's parent (or
//    under `parent` when given), keeping its local layout; returns the copy's transform.
//  - ClearChildren(t) collects all children of t first, then destroys each (at the end of the
//    frame, as every destroy).
//  - ComponentsInChildren<T>(t) returns every component of type T on the objects below t (not t
//    itself), active or not, in this order: for each child of t in order, first those below the
//    child (by the same rule), then the child's own.
// Main thread only.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace ludo::Extensions {

Transform* Duplicate(Transform& transformToDuplicate);
Transform* Duplicate(Transform& transformToDuplicate, Transform* parent);

void ClearChildren(Transform& transformToClearChildrenOf);

template <typename T>
void AppendComponentsInChildren(const Transform& t, std::vector<T*>& comps) {
  for (const auto& child : t.gameObject().children()) {
    AppendComponentsInChildren<T>(child->transform(), comps);
    for (T* component : child->template GetComponents<T>()) comps.push_back(component);
  }
}

template <typename T>
std::vector<T*> ComponentsInChildren(const Transform& t) {
  std::vector<T*> comps;
  AppendComponentsInChildren<T>(t, comps);
  return comps;
}

}  // namespace ludo::Extensions
