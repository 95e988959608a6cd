/*
 * A sorted map holds the values; its transparent comparison lets lookups use a string_view
 * directly, and only SetInt() builds a string for the key.
 */
#include "platform/fake/memory_preferences.h"

namespace ludo {

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.contains(key); }

int MemoryPreferences::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool MemoryPreferences::SetInt(std::string_view key, int value) {
  if (!IsValidPreferenceKey(key)) return false;
  values_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // An absent key also counts as deleted.
  return true;
}

}  // namespace ludo
