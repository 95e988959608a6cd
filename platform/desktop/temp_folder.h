// A fresh folder under the system temp folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace ludo {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to `name`; with `executable`, mode 0755.
  std::string Write(const std::string& name, const std::string& text, bool executable = false) const;

 private:
  std::string path_;
};

}  // namespace ludo
