/*
 * Keeps key and value texts in a map and lets an environment variable override each one at the
 * moment it is read. LoadFile and Set write to the same map and the later write wins, so values
 * meant to beat the file must be Set after LoadFile. The other getters go through Get, and the
 * number getters parse the text it returns. ReadSecretFile stands apart and uses none of this
 * state.
 */
#include "common/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ludo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

Settings::Settings(std::string env_prefix) : env_prefix_(std::move(env_prefix)) {}

bool Settings::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read settings file " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = line;
    // Cut before the split, so a value cannot hold a '#': "a = b#c" stores "b".
    if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    text = Trim(text);
    if (text.empty()) continue;
    auto eq = text.find('=');
    // An empty key is refused, but "a =" stores an empty value. Settings from the lines before a
    // bad one stay in the map.
    if (eq == std::string_view::npos || Trim(text.substr(0, eq)).empty()) {
      if (error) *error = path + ":" + std::to_string(number) + ": expected 'key = value'";
      return false;
    }
    Set(Trim(text.substr(0, eq)), std::string(Trim(text.substr(eq + 1))));
  }
  return true;
}

void Settings::Set(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

std::string Settings::EnvName(std::string_view key) const {
  std::string name = env_prefix_;
  for (char c : key) {
    name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::optional<std::string> Settings::Get(std::string_view key) const {
  // A variable that is set but empty still counts and hides the stored value.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetOr(std::string_view key, std::string fallback) const {
  auto value = Get(key);
  return value ? *value : std::move(fallback);
}

std::optional<std::int64_t> Settings::GetInt(std::string_view key, std::string* error) const {
  auto value = Get(key);
  if (!value) return std::nullopt;
  std::int64_t number = 0;
  const char* end = value->data() + value->size();
  auto [ptr, ec] = std::from_chars(value->data(), end, number);
  // Parsing "80x" yields 80 but leaves ptr short of end, so it is refused. A number too large for
  // 64 bits is reported with the same text, through ec.
  if (ec != std::errc() || ptr != end) {
    if (error) *error = "setting " + std::string(key) + " is not a whole number: " + *value;
    return std::nullopt;
  }
  return number;
}

std::int64_t Settings::GetIntOr(std::string_view key, std::int64_t fallback) const {
  // A malformed value gives the fallback too, without a report; GetInt with an error pointer tells
  // the cases apart.
  auto value = GetInt(key);
  return value ? *value : fallback;
}

std::optional<std::string> ReadSecretFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Comes after the '\n' is gone, so that a "\r\n" ending is removed whole.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace ludo
