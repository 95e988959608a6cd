#include "client/portal/row_list.h"

namespace ludo {

void RemoveRowsAfterFirst(GameObject& container) {
  // Destroyed children linger in the child list until the frame ends; skip them so a second rebuild
  // in the same frame removes what the first one added.
  for (std::size_t i = container.childCount(); i > 1; --i) {
    GameObject* child = container.GetChild(i - 1);
    if (child && !child->destroyed()) GameObject::Destroy(child);
  }
}

}  // namespace ludo
