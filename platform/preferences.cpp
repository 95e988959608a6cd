/*
 * Checks preference keys: 1 to 128 bytes of ASCII letters, digits, '_', '-' or '.', so accented
 * letters fail.
 */
#include "platform/preferences.h"

namespace ludo {

bool IsValidPreferenceKey(std::string_view key) {
  if (key.empty() || key.size() > 128) return false;
  for (char c : key) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace ludo
