// A program's settings: one file of `key = value` lines, every value overridable by the environment.
//
// The file holds one setting a line; '#' starts a comment, blank lines are skipped, spaces around the
// key and the value are trimmed. The environment wins over the file: for key "api_secret" and prefix
// "LUDO_ACCOUNT_", the variable LUDO_ACCOUNT_API_SECRET (the key upper-cased, '.' and '-' as '_') is
// read first. Nothing here has a built-in value; callers name their own defaults.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ludo {

class Settings {
 public:
  explicit Settings(std::string env_prefix = {});

  // Reads the file at `path` into these settings (later lines win). Returns false and sets `error` to
  // a text naming the file and line when the file cannot be read or a line is not `key = value`.
  bool LoadFile(const std::string& path, std::string* error);

  // Sets a value as if it stood in the file (command-line flags use this; the environment still wins).
  void Set(std::string_view key, std::string value);

  // The value of `key`: the environment variable first, then the file; nullopt when neither has it.
  std::optional<std::string> Get(std::string_view key) const;
  std::string GetOr(std::string_view key, std::string fallback) const;

  // The value as a whole number; nullopt when absent, `error` set when present but not a number.
  std::optional<std::int64_t> GetInt(std::string_view key, std::string* error = nullptr) const;
  std::int64_t GetIntOr(std::string_view key, std::int64_t fallback) const;

  // The environment variable that overrides `key`.
  std::string EnvName(std::string_view key) const;

 private:
  std::string env_prefix_;
  std::map<std::string, std::string, std::less<>> values_;
};

// Reads a whole small file (a secret file, a password file) and strips one trailing newline.
// Returns nullopt when the file cannot be read.
std::optional<std::string> ReadSecretFile(const std::string& path);

}  // namespace ludo
