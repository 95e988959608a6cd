#include "engine/draw_order.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {
namespace {

struct Layered {
  int order;
  GameObject* root;
};

// Visits `object`'s subtree in layer `layer`; subtrees of a higher layer are set aside in `later`.
void Walk(GameObject& object, int layer, const std::function<void(GameObject&)>& visit, std::vector<Layered>& later) {
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (const auto& child : object.children()) {
    if (child->sortingOrder() > layer) {
      later.push_back({child->sortingOrder(), child.get()});
    } else {
      Walk(*child, layer, visit, later);
    }
  }
}

}  // namespace

void VisitInDrawOrder(Runtime& runtime, const std::function<void(GameObject&)>& visit) {
  // Scene roots all start in the bottom layer; subtrees of higher layers wait for their turn.
  std::vector<Layered> pending;
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    for (const auto& root : scene->roots()) pending.push_back({std::max(0, root->sortingOrder()), root.get()});
  }
  while (!pending.empty()) {
    std::stable_sort(pending.begin(), pending.end(), [](const Layered& a, const Layered& b) { return a.order < b.order; });
    const int layer = pending.front().order;
    std::vector<Layered> later;
    std::size_t i = 0;
    for (; i < pending.size() && pending[i].order == layer; ++i) Walk(*pending[i].root, layer, visit, later);
    later.insert(later.end(), pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
    pending = std::move(later);
  }
}

}  // namespace ludo
