#include "platform/desktop/file_preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/desktop/xdg_folder.h"

namespace ludo {
namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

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

  bool SetInt(std::string_view key, int value) override {
    if (!IsValidPreferenceKey(key)) return false;
    values_.insert_or_assign(std::string(key), value);
    return Save();
  }

  bool DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
  }

 private:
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
      if (error != std::errc() || end != text.data() + text.size() || !IsValidPreferenceKey(key)) {
        continue;
      }
      values_.insert_or_assign(std::string(key), value);
    }
  }

  bool Save() const {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    std::ostringstream text;
    text << "# ludo-league preferences: key=value\n";
    for (const auto& [key, value] : values_) text << key << '=' << value << '\n';

    const std::string temp = path_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
  }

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
