// MemoryPreferences: Preferences held in memory only, for tests and for runs that keep nothing.
//
// Writes always succeed for valid keys. Values live as long as the object.
#pragma once

#include <map>
#include <string>

#include "platform/preferences.h"

namespace ludo {

class MemoryPreferences : public Preferences {
 public:
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  bool SetInt(std::string_view key, int value) override;
  bool DeleteKey(std::string_view key) override;

  // Everything stored, for inspection.
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace ludo
