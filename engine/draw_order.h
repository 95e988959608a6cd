// The order in which the screen is drawn, shared by the render pass and pointer hit-testing so what
// is drawn on top is also what a press lands on.
//
// Active objects of the current scene, then of the persistent objects, parent before children,
// children in order; a subtree whose root has a higher sorting order than its parent's layer is taken
// out and visited after everything of the lower layers, layers in rising order (stable within one).
#pragma once

#include <functional>

namespace ludo {

class GameObject;
class Runtime;

void VisitInDrawOrder(Runtime& runtime, const std::function<void(GameObject&)>& visit);

}  // namespace ludo
