/*
 * Copies scene objects and clears their children through GameObject, with the one-argument
 * Duplicate passing the source's own parent to the other.
 */
#include "client/util/scene_extensions.h"

namespace ludo::Extensions {

Transform* Duplicate(Transform& transformToDuplicate) {
  return Duplicate(transformToDuplicate, transformToDuplicate.parent());
}

Transform* Duplicate(Transform& transformToDuplicate, Transform* parent) {
  GameObject* copy = GameObject::Instantiate(transformToDuplicate.gameObject(),
                                             parent ? &parent->gameObject() : nullptr);
  // A failed copy comes back as null, so callers check before use.
  return copy ? &copy->transform() : nullptr;
}

void ClearChildren(Transform& transformToClearChildrenOf) {
  // Pointers are gathered first, so children() is not being walked while Destroy is called.
  std::vector<GameObject*> children;
  for (const auto& child : transformToClearChildrenOf.gameObject().children()) {
    children.push_back(child.get());
  }
  for (GameObject* child : children) GameObject::Destroy(child);
}

}  // namespace ludo::Extensions
