/*
 * Searches the kept lines by text or level.
 */
#include "platform/fake/fake_debug_log.h"

namespace ludo {

// Case matters, and an empty fragment matches as soon as there is one line.
bool FakeDebugLog::Contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int FakeDebugLog::Count(Level level) const {
  int count = 0;
  for (const auto& line : lines_) count += line.level == level ? 1 : 0;
  return count;
}

}  // namespace ludo
