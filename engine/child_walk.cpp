#include "engine/child_walk.h"

namespace ludo {

ChildWalk* ChildWalk::innermost_ = nullptr;

ChildWalk::ChildWalk(const ObjectList& list) : list_(&list), end_(list.size()), outer_(innermost_) {
  innermost_ = this;
}

ChildWalk::~ChildWalk() { innermost_ = outer_; }

void ChildWalk::BeforeChange(const ObjectList& list) {
  for (ChildWalk* walk = innermost_; walk; walk = walk->outer_) {
    if (walk->list_ != &list) continue;
    // Until now the list only grew, so its first end_ entries are the ones the walk began with.
    walk->copy_.reserve(walk->end_);
    for (std::size_t i = 0; i < walk->end_; ++i) walk->copy_.push_back(list[i].get());
    walk->list_ = nullptr;
  }
}

}  // namespace ludo
