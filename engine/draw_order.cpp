#include "engine/draw_order.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {
namespace {

using Layered = DrawOrderScratch::Layered;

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

// A stable sort by layer that needs no buffer (std::stable_sort allocates one); the lists are short.
void SortByLayer(std::vector<Layered>& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    Layered item = list[i];
    std::size_t j = i;
    for (; j > 0 && list[j - 1].order > item.order; --j) list[j] = list[j - 1];
    list[j] = item;
  }
}

void Visit(Runtime& runtime, const std::function<void(GameObject&)>& visit, std::vector<Layered>& pending,
           std::vector<Layered>& later) {
  // Scene roots all start in the bottom layer; subtrees of higher layers wait for their turn.
  pending.clear();
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    for (const auto& root : scene->roots()) pending.push_back({std::max(0, root->sortingOrder()), root.get()});
  }
  while (!pending.empty()) {
    SortByLayer(pending);
    const int layer = pending.front().order;
    later.clear();
    std::size_t i = 0;
    for (; i < pending.size() && pending[i].order == layer; ++i) Walk(*pending[i].root, layer, visit, later);
    later.insert(later.end(), pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
    std::swap(pending, later);
  }
}

}  // namespace

void VisitInDrawOrder(Runtime& runtime, const std::function<void(GameObject&)>& visit) {
  DrawOrderScratch& scratch = runtime.draw_order_scratch();
  if (scratch.busy_) {
    std::vector<Layered> pending, later;
    Visit(runtime, visit, pending, later);
    return;
  }
  scratch.busy_ = true;
  Visit(runtime, visit, scratch.pending_, scratch.later_);
  scratch.busy_ = false;
}

}  // namespace ludo
