// ChildWalk: a walk over an object's children (or a scene's roots) that callbacks may change.
//
// The engine's walks run callbacks (updates, enable, disable, destroy) that may add, move, reorder or
// destroy objects. A ChildWalk visits the entries the list had when the walk began, in that order:
// entries appended meanwhile are not visited, and an entry moved away or reordered is still visited
// once, where it stood. It copies nothing while the list only grows (the usual case, and every steady
// frame); the code that removes or reorders entries calls `BeforeChange` first, and only then do the
// walks over that list take a copy of their entries. Walks nest (one per level of the tree); they
// are stack objects of the one thread that runs the frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ludo {

class GameObject;
using ObjectList = std::vector<std::unique_ptr<GameObject>>;

class ChildWalk {
 public:
  explicit ChildWalk(const ObjectList& list);
  ~ChildWalk();
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;

  // The next entry, or null when the walk is over.
  GameObject* Next() {
    if (next_ >= end_) return nullptr;
    return list_ ? (*list_)[next_++].get() : copy_[next_++];
  }

  // Called before `list` loses or reorders entries: walks over it switch to a copy.
  static void BeforeChange(const ObjectList& list);
  // Whether any walk is in progress.
  static bool Walking() { return innermost_ != nullptr; }

 private:
  const ObjectList* list_;  // null once the walk runs over `copy_`
  std::vector<GameObject*> copy_;
  std::size_t next_ = 0;
  std::size_t end_;
  ChildWalk* outer_;
  static ChildWalk* innermost_;
};

}  // namespace ludo
