/*
 * Stores the focused field as a plain pointer; null clears focus.
 */
#include "engine/input.h"

#include "engine/ui/input_field.h"

namespace ludo {

void Input::SetFocus(InputField* field) { focused_ = field; }

}  // namespace ludo
