// The order in which the screen is drawn, shared by the render pass and pointer hit-testing so what
// is drawn on top is also what a press lands on.
//
// Active objects of the current scene, then of the persistent objects, parent before children,
// children in order; a subtree whose root has a higher sorting order than its parent's layer is taken
// out and visited after everything of the lower layers, layers in rising order (stable within one).
// The walk only reads the tree: `visit` must not change it.
#pragma once

#include <functional>
#include <vector>

namespace ludo {

class GameObject;
class Runtime;

void VisitInDrawOrder(Runtime& runtime, const std::function<void(GameObject&)>& visit);

// The lists a draw-order walk works with, kept between frames (by the runtime) so that a steady
// frame allocates nothing.
class DrawOrderScratch {
 public:
  struct Layered {
    int order;
    GameObject* root;
  };

 private:
  friend void VisitInDrawOrder(Runtime&, const std::function<void(GameObject&)>&);
  std::vector<Layered> pending_;
  std::vector<Layered> later_;
  bool busy_ = false;  // a walk started from inside a visit uses lists of its own
};

}  // namespace ludo
