#include "engine/ui/button.h"

namespace ludo {

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

}  // namespace ludo
