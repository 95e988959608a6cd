/*
 * Stores the text, then copies it to each non-null label; labels listed later wait for the next
 * call.
 */
#include "client/util/u_string.h"

#include <utility>

#include "engine/ui/text.h"

namespace ludo {

void uString::set_value(std::string v) {
  m_value = std::move(v);
  for (Text* label : textComps) {
    if (label != nullptr) label->text = m_value;
  }
}

}  // namespace ludo
