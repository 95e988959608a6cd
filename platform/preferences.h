// Preferences: a small store of whole numbers by key that survives restarts.
//
// The app keeps its switches here ("soundEffectOff", "musicOff"). Reads never fail: a missing key
// reads as the fallback. A change is held in memory at once and written through to the backing
// store; when that write fails the call returns false and the change lives only until the process
// ends. Keys are non-empty and made of letters, digits, '_', '-' and '.'; other keys are refused.
//
// Not thread-safe: the main thread owns it.
#pragma once

#include <memory>
#include <string_view>

namespace ludo {

class Preferences {
 public:
  virtual ~Preferences() = default;

  // Whether a value is stored under `key`.
  virtual bool HasKey(std::string_view key) const = 0;

  // The value stored under `key`, or `fallback` when there is none.
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;

  // Stores `value` under `key`. Returns false for a refused key (nothing changes) or when the change
  // could not be made durable.
  virtual bool SetInt(std::string_view key, int value) = 0;

  // Removes `key`; removing a missing key is not an error. Returns false only when the change could
  // not be made durable.
  virtual bool DeleteKey(std::string_view key) = 0;
};

// Whether `key` is one the stores accept (see above).
bool IsValidPreferenceKey(std::string_view key);

}  // namespace ludo
