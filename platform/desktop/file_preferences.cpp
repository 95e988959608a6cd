/*
 * Keeps integer preferences in a sorted map that is filled from the file once, at construction,
 * and answers every read from memory. Each change goes into the map first and then rewrites the
 * whole file, so the map stays right for this run even when the disk refuses.
 */
#include "platform/desktop/file_preferences.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/atomic_file.h"
#include "platform/desktop/xdg_folder.h"

namespace ludo {
namespace {

class FilePreferences : public Preferences {
 public:
  explicit FilePreferences(std::string folder)
      : folder_(std::move(folder)), path_(folder_ + "/preferences") {
    Load();
  }

  bool HasKey(std::string_view key) const override { return values_.contains(key); }

  int GetInt(std::string_view key, int fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }

  // False means either a bad key, which changes nothing, or a failed save, after which the new
  // value still holds in memory.
  bool SetInt(std::string_view key, int value) override {
    if (!IsValidPreferenceKey(key)) return false;
    values_.insert_or_assign(std::string(key), value);
    return Save();
  }

  bool DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    // Deleting an absent key succeeds without touching the disk.
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
  }

 private:
  // A missing file gives an empty store. When a key is repeated, the last readable line wins.
  void Load() {
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      auto equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string_view key(line.data(), equals);
      std::string_view text(line.data() + equals + 1, line.size() - equals - 1);
      int value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The number must fill the rest of the line: "-42" is read, while "12x", an empty value and
      // one too big for int are skipped. Save()'s heading line drops out here too, as its "value"
      // is no number.
      if (error != std::errc() || end != text.data() + text.size() || !IsValidPreferenceKey(key)) {
        continue;
      }
      values_.insert_or_assign(std::string(key), value);
    }
  }

  bool Save() const {
    // The error can be ignored because the write below fails as well when the folder is not there.
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    std::ostringstream text;
    text << "# ludo-league preferences: key=value\n";
    for (const auto& [key, value] : values_) text << key << '=' << value << '\n';

    return WriteFileAtomically(path_, text.str(), 0644);
  }

  // Must stay declared before path_, which is built from it.
  std::string folder_;
  std::string path_;
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Preferences> NewFilePreferences(std::string folder) {
  return std::make_unique<FilePreferences>(std::move(folder));
}

std::string DefaultPreferencesFolder() { return XdgAppFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace ludo
